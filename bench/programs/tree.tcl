# a node is {id left right}; a leaf is {id}
proc build {depth id} {
  if {$depth == 0} { return [list $id] }
  return [list $id [build [expr {$depth - 1}] [expr {$id * 2}]] [build [expr {$depth - 1}] [expr {$id * 2 + 1}]]]
}

proc total {node} {
  if {[llength $node] == 1} { return [lindex $node 0] }
  return [expr {[lindex $node 0] + [total [lindex $node 1]] + [total [lindex $node 2]]}]
}

proc height {node} {
  if {[llength $node] == 1} { return 0 }
  return [expr {1 + max([height [lindex $node 1]], [height [lindex $node 2]])}]
}

proc leaves {node} {
  set found 0
  foreach child [lrange $node 1 end] { incr found [leaves $child] }
  return [expr {max($found, 1)}]
}

set sum 0
for {set round 1} {$round <= 4} {incr round} {
  set tree [build 16 $round]
  incr sum [expr {[total $tree] + [height $tree] + [leaves $tree]}]
}
puts $sum
