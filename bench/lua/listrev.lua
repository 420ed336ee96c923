-- listrev 40000 100: 100 times build [1..40000] by consing, reverse it with
-- a tail-recursive rev, sum it; total = (total + sum) mod 1000003. A cons is
-- a table {head, tail}, the empty list false.
local function build(i, acc)
  if i == 0 then return acc end
  return build(i - 1, {i, acc})
end

local function rev(l, acc)
  if not l then return acc end
  return rev(l[2], {l[1], acc})
end

local function sum(l, acc)
  if not l then return acc end
  return sum(l[2], acc + l[1])
end

local function rounds(k, total)
  if k == 0 then return total end
  local s = sum(rev(build(40000, false), false), 0)
  return rounds(k - 1, (total + s) % 1000003)
end

io.write(string.format("%d\n", rounds(100, 0)))
