local Account = {}
Account.__index = Account

function Account.new(owner)
  return setmetatable({owner = owner, balance = 0, deposits = 0, refused = 0}, Account)
end

function Account:deposit(amount)
  self.balance = self.balance + amount
  self.deposits = self.deposits + 1
end

function Account:withdraw(amount)
  if amount > self.balance then
    self.refused = self.refused + 1
    return false
  end
  self.balance = self.balance - amount
  return true
end

function Account:transfer(amount, target)
  if self:withdraw(amount) then target:deposit(amount) end
end

local accounts = {}
for i = 1, 500 do accounts[i] = Account.new("acct-" .. i) end
local seed = 1
for _ = 1, 1000000 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  local a = accounts[seed % 500 + 1]
  local amount = seed % 1000
  local op = seed % 3
  if op == 0 then a:deposit(amount)
  elseif op == 1 then a:withdraw(amount)
  else a:transfer(amount, accounts[seed % 499 + 1]) end
end
local balance, deposits, refused, richest = 0, 0, 0, accounts[1]
for _, a in ipairs(accounts) do
  balance, deposits, refused = balance + a.balance, deposits + a.deposits, refused + a.refused
  if a.balance > richest.balance then richest = a end
end
print(balance .. " " .. deposits .. " " .. refused .. " " .. richest.owner .. " " .. richest.balance)
