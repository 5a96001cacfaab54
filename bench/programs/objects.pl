my $s = 0;
for my $i (1 .. 300000) { my $p = { x => $i, y => 0, label => "p" }; $p->{y} = $p->{x} * 2; $s += $p->{y} + $p->{x}; }
print "$s\n";
