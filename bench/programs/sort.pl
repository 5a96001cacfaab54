my $seed = 42; my @nums;
for (1 .. 500000) { $seed = ($seed * 1103515245 + 12345) % 2147483648; push @nums, $seed; }
@nums = sort { $a <=> $b } @nums;
my @words;
for (1 .. 200000) { $seed = ($seed * 1103515245 + 12345) % 2147483648; push @words, (($seed % 2) ? "Key" : "key") . $seed; }
@words = sort { lc($a) cmp lc($b) } @words;
print "$nums[0] $nums[-1] $words[0] $words[-1]\n";
