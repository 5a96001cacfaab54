seed = 42
nums = []
for _ in range(500000):
    seed = (seed * 1103515245 + 12345) % 2147483648
    nums.append(seed)
nums.sort()
words = []
for _ in range(200000):
    seed = (seed * 1103515245 + 12345) % 2147483648
    words.append(("Key" if seed % 2 else "key") + str(seed))
words.sort(key=str.lower)
print(nums[0], nums[-1], words[0], words[-1])
