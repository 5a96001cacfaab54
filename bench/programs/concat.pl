my @names = qw(alpha beta gamma delta epsilon zeta eta);
my $html = "<table>\n";
for my $i (1 .. 600000) {
    $html .= '<tr class="' . ($i % 2 ? "odd" : "even") . '"><td>' . $i
        . "</td><td>" . $names[$i % 7] . "</td><td>" . ($i * 37 % 1000) . "</td></tr>\n";
}
$html .= "</table>\n";
print length($html), " ", substr($html, 9999999, 50), "\n";
