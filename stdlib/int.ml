let abs n = if n < 0 then minus n else n;;

let min_int = -1073741824;;
let max_int = 1073741823;;

let lnot n = n lxor -1;;


(* The run-time's conversion reads any run of digits of the base, gives 0 for
   a text without digits and wraps silently when the value does not fit;
   the checks below refuse what an integer literal could not be, so that a
   number read from outside never becomes another number. *)
external convert : string -> int = "int_of_string";;
external nth : string -> int -> char = "%string_get";;
external code : char -> int = "%identity";;
external string_length : string -> int = "%string_length";;

let int_of_string s =
  let len = string_length s in
  let sign = if len > 0 && nth s 0 = `-` then 1 else 0 in
  let prefixed = len >= sign + 2 && nth s sign = `0` in
  let bits =
    if not prefixed then 0
    else match nth s (sign + 1) with
        `x` | `X` -> 4 | `o` | `O` -> 3 | `b` | `B` -> 1 | _ -> 0 in
  let first = if bits > 0 then sign + 2 else sign in
  if first >= len then failwith "int_of_string";
  let n = convert s in
  (* the significant digits: those after the leading zeros *)
  let lead =
    let rec skip i = if i < len && nth s i = `0` then skip (i + 1) else i in
    skip first in
  let digits = len - lead in
  (* ten decimal digits compare as texts with the limit's *)
  let rec within limit i =
    i = 10
    || nth s (lead + i) < nth limit i
    || nth s (lead + i) = nth limit i && within limit (i + 1) in
  (* the run-time's scan ends at a NUL byte as at the end *)
  let no_nul =
    let rec scan i = i >= len || nth s i <> `\000` && scan (i + 1) in
    scan 0 in
  let fits =
    no_nul &&
    if bits = 0 then
      digits < 10 || digits = 10 && within (if sign = 1 then "1073741824" else "1073741823") 0
    else if digits = 0 then true
    else begin
      let c = nth s lead in
      let top = if c <= `9` then code c - 48 else (code c lor 32) - 87 in
      let rec width v = if v = 0 then 0 else 1 + width (v lsr 1) in
      (digits - 1) * bits + width top <= 31
    end in
  if fits then n else failwith "int_of_string";;
