(* 0.0 -. x rather than the negation, so that both zeros give 0. *)
let abs_float x = if x <= 0.0 then 0.0 -. x else x;;

(* "%.12g" writes an integral value without a point ("3", "-12"); the point
   keeps the text a float's. Texts with an exponent, "inf" and "nan" have a
   letter and stay as they are. The scan reads each byte after the test of
   its position, unchecked. *)
let string_of_float x =
  let s = format_float "%.12g" x in
  let rec integral i =
    i >= string_length s ||
    (let c = fstring__nth_char s i in (c >= `0` && c <= `9` || c = `-`) && integral (i + 1)) in
  if integral 0 then s ^ "." else s;;
