(* 1,000,000 rounds of x := (1021 x + 12345) mod 2^20 from x = 42; each
   builds s = the digits of x mod 100, t = s ^ "/" ^ s, slices u = t
   without its first byte and compares u with the previous round's u;
   prints how many were less than it, how many equal, and the total length
   of the u's (bench/strings.vs by hand). *)
let rec loop k x prev less same total =
  if k = 0 then begin
    print_int less; print_string " "; print_int same; print_string " ";
    print_int total; print_newline ()
  end else begin
    let x = (1021 * x + 12345) mod 1048576 in
    let s = string_of_int (x mod 100) in
    let t = s ^ "/" ^ s in
    let u = sub_string t 1 (string_length t - 1) in
    loop (k - 1) x u (if u < prev then less + 1 else less)
      (if u = prev then same + 1 else same) (total + string_length u)
  end;;

loop 1000000 42 "" 0 0 0;;
