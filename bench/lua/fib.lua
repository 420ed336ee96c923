-- fib 35, naive and non-tail.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

io.write(string.format("%d\n", fib(35)))
