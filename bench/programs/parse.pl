my $text = "";
for my $i (1 .. 300000) { $text .= "id=$i;name=user$i;score=" . ($i % 100) . ".5\n"; }
my @records;
for my $line (split /\n/, $text) { if ($line =~ /^id=([0-9]+);name=([^;]*);score=(.*)$/) { push @records, [$1 + 0, $2, $3]; } }
print length($text), " ", scalar(@records), " $records[-1][2]\n";
