let good = 1;;
let bad = good ^ "x";;
let never = 2;;
