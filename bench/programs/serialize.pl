use Data::Dumper; $Data::Dumper::Indent = 0; $Data::Dumper::Terse = 1;
my @data = map { [$_, "name", $_ * 1.5, ["a", "b", "c"], [1, 2, 3]] } 1 .. 100000;
my $text = Dumper(\@data);
my $back = eval $text;
my $sum = 0;
$sum += $_->[0] + $_->[2] for @$back;
print scalar(@$back), " $sum\n";
