use List::Util qw(max);

# a node is [id, left, right]; a leaf is [id]
sub build {
    my ($depth, $id) = @_;
    return [$id] if $depth == 0;
    return [$id, build($depth - 1, $id * 2), build($depth - 1, $id * 2 + 1)];
}

sub total {
    my ($node) = @_;
    return $node->[0] if @$node == 1;
    return $node->[0] + total($node->[1]) + total($node->[2]);
}

sub height {
    my ($node) = @_;
    return 0 if @$node == 1;
    return 1 + max(height($node->[1]), height($node->[2]));
}

sub leaves {
    my ($node) = @_;
    my $found = 0;
    $found += leaves($_) for @{$node}[1 .. $#$node];
    return max($found, 1);
}

my $sum = 0;
for my $round (1 .. 4) {
    my $tree = build(16, $round);
    $sum += total($tree) + height($tree) + leaves($tree);
}
print "$sum\n";
