-- strings 1000000: x := (1021 x + 12345) mod 2^20 from x = 42; each round
-- builds s = the digits of x mod 100, t = s .. "/" .. s, slices u = t
-- without its first byte, and compares u with the previous round's u;
-- prints how many were less than it, how many equal, and the total length
-- of the u's.
local x, prev, less, same, total = 42, "", 0, 0, 0
for _ = 1, 1000000 do
  x = (1021 * x + 12345) % 1048576
  local s = string.format("%d", x % 100)
  local t = s .. "/" .. s
  local u = string.sub(t, 2, #t)
  total = total + #u
  if u == prev then same = same + 1 end
  if u < prev then less = less + 1 end
  prev = u
end
io.write(string.format("%d %d %d\n", less, same, total))
