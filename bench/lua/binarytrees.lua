-- binarytrees 16: a stretch tree of depth 17 checked, one long-lived tree of
-- depth 16, then for d = 4, 6, ..., 16, 2^(16-d+4) trees of depth d built
-- and checked. A node is a table {left, right}; a leaf is false.
local function make(d)
  if d == 0 then return {false, false} end
  return {make(d - 1), make(d - 1)}
end

local function check(t)
  if not t then return 0 end
  return 1 + check(t[1]) + check(t[2])
end

local max_depth = 16
io.write(string.format("stretch tree of depth %d\t check: %d\n", max_depth + 1,
                       check(make(max_depth + 1))))
local long_lived = make(max_depth)
for d = 4, max_depth, 2 do
  local iterations = 2 ^ (max_depth - d + 4)
  local sum = 0
  for _ = 1, iterations do sum = sum + check(make(d)) end
  io.write(string.format("%d\t trees of depth %d\t check: %d\n", iterations, d, sum))
end
io.write(string.format("long lived tree of depth %d\t check: %d\n", max_depth, check(long_lived)))
