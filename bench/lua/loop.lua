-- loop 20000000: acc + (r*r) mod 7 with r = i mod 7, tail-recursive.
local function loop(i, n, acc)
  if i > n then return acc end
  local r = i % 7
  return loop(i + 1, n, acc + (r * r) % 7)
end

io.write(string.format("%d\n", loop(1, 20000000, 0)))
