package Account;

sub new {
    my ($class, $owner) = @_;
    return bless { owner => $owner, balance => 0, deposits => 0, refused => 0 }, $class;
}

sub deposit {
    my ($self, $amount) = @_;
    $self->{balance} += $amount;
    $self->{deposits}++;
}

sub withdraw {
    my ($self, $amount) = @_;
    if ($amount > $self->{balance}) { $self->{refused}++; return 0; }
    $self->{balance} -= $amount;
    return 1;
}

sub transfer {
    my ($self, $amount, $target) = @_;
    $target->deposit($amount) if $self->withdraw($amount);
}

package main;

my @accounts = map { Account->new("acct-$_") } 1 .. 500;
my $seed = 1;
for (1 .. 1000000) {
    $seed = ($seed * 1103515245 + 12345) % 2147483648;
    my $a = $accounts[$seed % 500];
    my $amount = $seed % 1000;
    my $op = $seed % 3;
    if ($op == 0) { $a->deposit($amount); }
    elsif ($op == 1) { $a->withdraw($amount); }
    else { $a->transfer($amount, $accounts[$seed % 499]); }
}
my ($balance, $deposits, $refused, $richest) = (0, 0, 0, $accounts[0]);
for my $a (@accounts) {
    $balance += $a->{balance};
    $deposits += $a->{deposits};
    $refused += $a->{refused};
    $richest = $a if $a->{balance} > $richest->{balance};
}
print "$balance $deposits $refused $richest->{owner} $richest->{balance}\n";
