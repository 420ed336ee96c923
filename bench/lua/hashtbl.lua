-- hashtbl 500000: 500000 keys x mod 100000, x := (1021 x + 12345) mod 2^20
-- from x = 42, are counted in a table; then 500000 keys x mod 200000 from
-- x = 7 are looked up. Prints the number of distinct keys, of keys found,
-- and the sum of the counts of those found. The table is Lua's own.
local counts = {}
local x, distinct = 42, 0
for _ = 1, 500000 do
  x = (1021 * x + 12345) % 1048576
  local key = x % 100000
  local c = counts[key]
  if c then counts[key] = c + 1 else counts[key] = 1; distinct = distinct + 1 end
end
local hits, total = 0, 0
x = 7
for _ = 1, 500000 do
  x = (1021 * x + 12345) % 1048576
  local c = counts[x % 200000]
  if c then hits = hits + 1; total = total + c end
end
io.write(string.format("%d %d %d\n", distinct, hits, total))
