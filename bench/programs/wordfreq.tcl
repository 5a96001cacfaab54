set f [open data/text.txt r]
set text [read $f]
close $f
set counts [dict create]
set total 0
foreach word [regexp -all -inline {[A-Za-z]+} $text] {
  dict incr counts [string tolower $word]
  incr total
}
# lsort is stable: order by word, then by count
set sorted [lsort -stride 2 -index 1 -integer -decreasing [lsort -stride 2 -index 0 $counts]]
puts "$total [dict size $counts] [lrange $sorted 0 19]"
