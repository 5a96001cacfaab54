set s ""
for {set i 1} {$i <= 1500000} {incr i} { append s "item-" $i ";" }
set n 0; set p [string first "99;" $s]
while {$p >= 0} { incr n; set p [string first "99;" $s [expr {$p + 1}]] }
puts "[string length $s] $n"
