set data {}
for {set i 1} {$i <= 100000} {incr i} { lappend data [list $i name [expr {$i * 1.5}] {a b c} {1 2 3}] }
set text [string range $data 0 end]
set back [lrange $text 0 end]
set sum 0
foreach record $back { set sum [expr {$sum + [lindex $record 0] + [lindex $record 2]}] }
puts "[llength $back] $sum"
