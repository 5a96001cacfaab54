my @values; push @values, $_ for 1 .. 1000000;
my ($total, $kept) = (0, 0);
for (1 .. 5) { my $s = 0; my @out; for my $x (@values) { $s += $x; push @out, $x if $x % 7 == 0; } $total += $s; $kept += scalar(@out); }
print "$total $kept\n";
