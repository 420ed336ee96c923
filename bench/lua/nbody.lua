-- nbody 200000: five bodies (the sun and the four giant planets, momentum
-- already balanced) moved 200000 steps of 0.01; the energy printed before
-- and after, the operations in the order of the C version.
local bodies = {
  {0.0, 0.0, 0.0, -0.00038766340719874267, -0.0032753590371765707, 2.3935734080003e-05,
   39.47841760435743},
  {4.841431442464721, -1.1603200440274284, -0.10362204447112311, 0.606326392995832,
   2.81198684491626, -0.02521836165988763, 0.03769367487038949},
  {8.34336671824458, 4.124798564124305, -0.4035234171143214, -1.0107743461787924,
   1.8256623712304119, 0.008415761376584154, 0.011286326131968767},
  {12.894369562139131, -15.111151401698631, -0.22330757889265573, 1.0827910064415354,
   0.8687130181696082, -0.010832637401363636, 0.0017237240570597112},
  {15.379697114850917, -25.919314609987964, 0.17925877295037118, 0.979090732243898,
   0.5946989986476762, -0.034755955504078104, 0.0020336868699246304},
}
local n = #bodies
local sqrt = math.sqrt

-- Fields: 1 x, 2 y, 3 z, 4 vx, 5 vy, 6 vz, 7 mass.
local function advance(dt)
  for i = 1, n do
    local bi = bodies[i]
    for j = i + 1, n do
      local bj = bodies[j]
      local dx, dy, dz = bi[1] - bj[1], bi[2] - bj[2], bi[3] - bj[3]
      local d2 = dx * dx + dy * dy + dz * dz
      local mag = dt / (d2 * sqrt(d2))
      bi[4] = bi[4] - dx * bj[7] * mag
      bi[5] = bi[5] - dy * bj[7] * mag
      bi[6] = bi[6] - dz * bj[7] * mag
      bj[4] = bj[4] + dx * bi[7] * mag
      bj[5] = bj[5] + dy * bi[7] * mag
      bj[6] = bj[6] + dz * bi[7] * mag
    end
  end
  for i = 1, n do
    local b = bodies[i]
    b[1] = b[1] + dt * b[4]
    b[2] = b[2] + dt * b[5]
    b[3] = b[3] + dt * b[6]
  end
end

local function energy()
  local e = 0.0
  for i = 1, n do
    local bi = bodies[i]
    e = e + 0.5 * bi[7] * (bi[4] * bi[4] + bi[5] * bi[5] + bi[6] * bi[6])
    for j = i + 1, n do
      local bj = bodies[j]
      local dx, dy, dz = bi[1] - bj[1], bi[2] - bj[2], bi[3] - bj[3]
      e = e - bi[7] * bj[7] / sqrt(dx * dx + dy * dy + dz * dz)
    end
  end
  return e
end

io.write(string.format("%.9f\n", energy()))
for _ = 1, 200000 do advance(0.01) end
io.write(string.format("%.9f\n", energy()))
