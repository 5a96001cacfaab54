set data {}
for {set i 1} {$i <= 100000} {incr i} { lappend data [list $i name [expr {$i * 1.5}] {a b c} {1 2 3}] }
set text [string range $data 0 end]
set back [lrange $text 0 end]
puts "[string length $text] [llength $back]"
