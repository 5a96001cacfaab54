open(my $fh, "<", "data/text.txt") or die "data/text.txt: $!";
my $text = do { local $/; <$fh> };
close $fh;
my %counts;
my $total = 0;
while ($text =~ /([A-Za-z]+)/g) { $counts{lc $1}++; $total++; }
my @top = (sort { $counts{$b} <=> $counts{$a} or $a cmp $b } keys %counts)[0 .. 9];
print join(" ", $total, scalar(keys %counts), map { "$_ $counts{$_}" } @top), "\n";
