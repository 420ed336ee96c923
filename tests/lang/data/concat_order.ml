(* A concatenation evaluates its right operand, and makes its string, before
   it evaluates its left operand: a left operand that changes the bytes of
   a string in the right one does not change what the right one gave. *)
let t = make_string 2 `a`;;
let f () = set_nth_char t 0 `z`; "x";;
print_string (f () ^ (t ^ "u")); print_newline ();;
let g () = set_nth_char t 1 `q`; "x";;
print_string (g () ^ "-" ^ t ^ "u"); print_newline ();;
(* A left operand that is a concatenation is made after the right one. *)
let h () = set_nth_char t 0 `k`;;
print_string ((t ^ "v") ^ (h (); "w")); print_newline ();;
