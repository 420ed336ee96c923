let abs n = if n < 0 then minus n else n;;

let min_int = -1073741824;;
let max_int = 1073741823;;

let lnot n = n lxor -1;;

let string_of_int n = format_int "%d" n;;
