set names {alpha beta gamma delta epsilon zeta eta}
set html "<table>\n"
for {set i 1} {$i <= 600000} {incr i} {
  append html "<tr class=\"[expr {$i % 2 ? "odd" : "even"}]\"><td>$i</td><td>[lindex $names [expr {$i % 7}]]</td><td>[expr {$i * 37 % 1000}]</td></tr>\n"
}
append html "</table>\n"
puts "[string length $html] [string range $html 9999999 10000048]"
