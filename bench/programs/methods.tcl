oo::class create Account {
  variable owner balance deposits refused
  constructor {name} {
    set owner $name
    set balance 0
    set deposits 0
    set refused 0
  }
  method owner {} { return $owner }
  method balance {} { return $balance }
  method deposits {} { return $deposits }
  method refused {} { return $refused }
  method deposit {amount} {
    incr balance $amount
    incr deposits
  }
  method withdraw {amount} {
    if {$amount > $balance} {
      incr refused
      return 0
    }
    incr balance -$amount
    return 1
  }
  method transfer {amount target} {
    if {[my withdraw $amount]} { $target deposit $amount }
  }
}

set accounts {}
for {set i 1} {$i <= 500} {incr i} { lappend accounts [Account new "acct-$i"] }
set seed 1
for {set n 0} {$n < 1000000} {incr n} {
  set seed [expr {($seed * 1103515245 + 12345) % 2147483648}]
  set a [lindex $accounts [expr {$seed % 500}]]
  set amount [expr {$seed % 1000}]
  switch [expr {$seed % 3}] {
    0 { $a deposit $amount }
    1 { $a withdraw $amount }
    2 { $a transfer $amount [lindex $accounts [expr {$seed % 499}]] }
  }
}
set balance 0
set deposits 0
set refused 0
set richest [lindex $accounts 0]
foreach a $accounts {
  incr balance [$a balance]
  incr deposits [$a deposits]
  incr refused [$a refused]
  if {[$a balance] > [$richest balance]} { set richest $a }
}
puts "$balance $deposits $refused [$richest owner] [$richest balance]"
