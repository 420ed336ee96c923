-- sort 400000: x := (1021 x + 12345) mod 2^20 from x = 42, top-down merge
-- sort with a temporary array, comparing through a function; prints whether
-- it is sorted and the first, middle and last elements.
local function compare(a, b)
  if a < b then return -1 elseif a > b then return 1 else return 0 end
end

local function msort(a, tmp, lo, hi, cmp)
  if hi - lo < 2 then return end
  local mid = math.floor((lo + hi) / 2)
  msort(a, tmp, lo, mid, cmp)
  msort(a, tmp, mid, hi, cmp)
  local i, j, k = lo, mid, lo
  while i < mid and j < hi do
    if cmp(a[i], a[j]) <= 0 then tmp[k] = a[i]; i = i + 1
    else tmp[k] = a[j]; j = j + 1 end
    k = k + 1
  end
  while i < mid do tmp[k] = a[i]; i = i + 1; k = k + 1 end
  while j < hi do tmp[k] = a[j]; j = j + 1; k = k + 1 end
  for m = lo, hi - 1 do a[m] = tmp[m] end
end

-- Arrays indexed from 1, as Lua keeps them in its array part.
local n = 400000
local a, tmp = {}, {}
local x = 42
for i = 1, n do
  x = (1021 * x + 12345) % 1048576
  a[i] = x
  tmp[i] = 0
end
msort(a, tmp, 1, n + 1, compare)
local sorted = true
for i = 2, n do
  if a[i - 1] > a[i] then sorted = false end
end
io.write(string.format("%s %d %d %d\n", tostring(sorted), a[1], a[math.floor(n / 2) + 1], a[n]))
