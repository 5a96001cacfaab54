set text ""
for {set i 1} {$i <= 300000} {incr i} { append text "id=$i;name=user$i;score=[expr {$i % 100}].5\n" }
set records {}
foreach line [split $text "\n"] {
  if {[regexp {^id=([0-9]+);name=([^;]*);score=(.*)$} $line -> id name score]} { lappend records [list $id $name $score] }
}
puts "[string length $text] [llength $records] [lindex $records end 2]"
