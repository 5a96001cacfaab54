use Data::Dumper; $Data::Dumper::Indent = 0; $Data::Dumper::Terse = 1;
my @data = map { [$_, "name", $_ * 1.5, ["a", "b", "c"], [1, 2, 3]] } 1 .. 100000;
my $text = Dumper(\@data);
my $back = eval $text;
print length($text), " ", scalar(@$back), "\n";
