set values {}
for {set i 1} {$i <= 1000000} {incr i} { lappend values $i }
set total 0; set kept 0
for {set r 0} {$r < 5} {incr r} {
  set s 0; set out {}
  foreach x $values { incr s $x; if {$x % 7 == 0} { lappend out $x } }
  incr total $s; incr kept [llength $out]
}
puts "$total $kept"
