set seed 42; set nums {}
for {set i 0} {$i < 500000} {incr i} { set seed [expr {($seed * 1103515245 + 12345) % 2147483648}]; lappend nums $seed }
set nums [lsort -integer $nums]
set words {}
for {set i 0} {$i < 200000} {incr i} {
  set seed [expr {($seed * 1103515245 + 12345) % 2147483648}]
  lappend words [expr {$seed % 2 ? "Key" : "key"}]$seed
}
set words [lsort -nocase $words]
puts "[lindex $nums 0] [lindex $nums end] [lindex $words 0] [lindex $words end]"
