my $s = "";
for my $i (1 .. 1500000) { $s .= "item-"; $s .= $i; $s .= ";"; }
my $n = 0; my $p = index($s, "99;");
while ($p >= 0) { $n++; $p = index($s, "99;", $p + 1); }
print length($s), " $n\n";
