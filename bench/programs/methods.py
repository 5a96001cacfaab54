class Account:
    def __init__(self, owner):
        self.owner = owner
        self.balance = 0
        self.deposits = 0
        self.refused = 0

    def deposit(self, amount):
        self.balance += amount
        self.deposits += 1

    def withdraw(self, amount):
        if amount > self.balance:
            self.refused += 1
            return False
        self.balance -= amount
        return True

    def transfer(self, amount, target):
        if self.withdraw(amount):
            target.deposit(amount)


accounts = [Account("acct-%d" % i) for i in range(1, 501)]
seed = 1
for _ in range(1000000):
    seed = (seed * 1103515245 + 12345) % 2147483648
    a = accounts[seed % 500]
    amount = seed % 1000
    op = seed % 3
    if op == 0:
        a.deposit(amount)
    elif op == 1:
        a.withdraw(amount)
    else:
        a.transfer(amount, accounts[seed % 499])
richest = accounts[0]
for a in accounts:
    if a.balance > richest.balance:
        richest = a
print(sum(a.balance for a in accounts), sum(a.deposits for a in accounts),
      sum(a.refused for a in accounts), richest.owner, richest.balance)
