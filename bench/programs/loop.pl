my ($s, $i) = (0, 0);
while ($i < 60000000) { $s = $s + $i if $i % 3 == 0; $i = $i + 1; }
print "$s\n";
