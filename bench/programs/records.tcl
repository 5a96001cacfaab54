# Every version reads the whole file and splits it into lines, as the QUIRB one does with read/lines.
set f [open data/records.txt r]
set lines [split [string trimright [read $f] "\n"] "\n"]
close $f
set totals [dict create]
set count 0
set best_amount 0.0
set best_item ""
foreach line [lrange $lines 1 end] {
  lassign [split $line ";"] id item city qty price
  set id [expr {int($id)}]
  set qty [expr {int($qty)}]
  set price [expr {double($price)}]
  set amount [expr {$qty * $price}]
  if {[dict exists $totals $city]} {
    lassign [dict get $totals $city] q a
    dict set totals $city [list [expr {$q + $qty}] [expr {$a + $amount}]]
  } else {
    dict set totals $city [list $qty $amount]
  }
  incr count
  if {$amount > $best_amount} {
    set best_amount $amount
    set best_item "$id/$item"
  }
}
set out [list $count $best_item [format %.2f $best_amount]]
foreach city [lsort [dict keys $totals]] {
  lassign [dict get $totals $city] q a
  lappend out $city $q [format %.2f $a]
}
puts [join $out " "]
