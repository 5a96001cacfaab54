set s 0; set i 0
while {$i < 60000000} { if {$i % 3 == 0} { set s [expr {$s + $i}] }; incr i }
puts $s
