# Every version reads the whole file and splits it into lines, as the QUIRB one does with read/lines.
open(my $fh, "<", "data/records.txt") or die "data/records.txt: $!";
my @lines = <$fh>;
close $fh;
shift @lines;
my (%totals, $best_item);
my ($count, $best_amount) = (0, 0.0);
for my $line (@lines) {
    chomp $line;
    my ($id, $item, $city, $qty, $price) = split /;/, $line;
    ($id, $qty, $price) = (int($id), int($qty), 0.0 + $price);
    my $amount = $qty * $price;
    my $total = $totals{$city} //= [0, 0.0];
    $total->[0] += $qty;
    $total->[1] += $amount;
    $count++;
    if ($amount > $best_amount) { ($best_amount, $best_item) = ($amount, "$id/$item"); }
}
print join(" ", $count, $best_item, sprintf("%.2f", $best_amount),
    map { sprintf("%s %d %.2f", $_, @{$totals{$_}}) } sort keys %totals), "\n";
