-- exceptions 3000000: for i = 1..n, acc + (try middle i with Found k -> k),
-- where middle x = 1 + thrower x and thrower x raises Found (x mod 3), a
-- table holding k.
local function thrower(x)
  error({x % 3})
end

local function middle(x)
  return 1 + thrower(x)
end

local acc = 0
for i = 1, 3000000 do
  local ok, v = pcall(middle, i)
  if not ok then v = v[1] end
  acc = acc + v
end
io.write(string.format("%d\n", acc))
