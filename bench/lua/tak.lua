-- tak 28 18 9.
local function tak(x, y, z)
  if y < x then return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y)) end
  return z
end

io.write(string.format("%d\n", tak(28, 18, 9)))
