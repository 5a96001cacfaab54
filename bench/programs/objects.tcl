set s 0
for {set i 1} {$i <= 300000} {incr i} {
  set p [dict create x $i y 0 label p]
  dict set p y [expr {[dict get $p x] * 2}]
  incr s [expr {[dict get $p y] + [dict get $p x]}]
}
puts $s
