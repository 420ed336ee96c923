(* Strings, characters, and numbers to and from text: the checked
   operations raise with their own names; conversions at the edges. *)

let report name f =
  try let _ = f () in print_endline (name ^ ": no exception") with
    Invalid_argument s -> print_endline (name ^ ": Invalid_argument " ^ s)
  | Failure s -> print_endline (name ^ ": Failure " ^ s)
  | Not_found -> print_endline (name ^ ": Not_found");;

print_endline ("[" ^ sub_string "hello" 1 3 ^ "][" ^ sub_string "hello" 5 0 ^ "]");;
report "sub_string past the end" (fun () -> sub_string "hello" 3 3);;
report "sub_string before the start" (fun () -> sub_string "hello" (-1) 1);;
report "sub_string negative length" (fun () -> sub_string "hello" 2 (-1));;
report "nth_char at the length" (fun () -> "abc".[3]);;
report "nth_char at -1" (fun () -> "abc".[-1]);;
report "set_nth_char at the length" (fun () -> (make_string 3 `a`).[3] <- `x`);;
report "make_string -1" (fun () -> make_string (-1) `a`);;
report "create_string -1" (fun () -> create_string (-1));;
report "blit_string past the end" (fun () -> blit_string "abc" 1 (make_string 3 `x`) 0 3);;
report "fill_string past the end" (fun () -> fill_string (make_string 3 `x`) 2 2 `y`);;

let s = make_string 5 `-` in
  s.[0] <- `a`;
  blit_string "xyz" 0 s 2 3;
  fill_string s 1 1 `b`;
  print_endline s;;

print_int (index_char "hello" `l`); print_char ` `;
print_int (rindex_char "hello" `l`); print_newline ();;
report "index_char absent" (fun () -> index_char "hello" `z`);;
report "rindex_char of the empty string" (fun () -> rindex_char "" `a`);;

print_endline ("[" ^ concat [] ^ "][" ^ concat ["a"; ""; "bc"] ^ "][" ^ "ab" ^ "" ^ "cd" ^ "]");;

print_endline (string_for_read "a\"b\\c\nd\te\001`");;
print_endline (char_for_read `\n` ^ " " ^ char_for_read `\`` ^ " " ^ char_for_read `\031`
               ^ " " ^ char_for_read `\\` ^ " " ^ char_for_read `a`);;
print_char (char_of_int 65); print_newline ();;
report "char_of_int 256" (fun () -> char_of_int 256);;
report "char_of_int -1" (fun () -> char_of_int (-1));;

print_int (compare_strings "abc" "abd"); print_char ` `;
print_int (compare_strings "ab" "abc"); print_char ` `;
print_int (compare_strings "abc" "ab"); print_char ` `;
print_int (compare_strings "" ""); print_newline ();;

print_endline (string_of_int 0 ^ " " ^ string_of_int (-5) ^ " " ^ string_of_int max_int
               ^ " " ^ string_of_int min_int ^ " " ^ string_of_int (abs min_int));;
print_int (int_of_string "0x1F" + int_of_string "-12"); print_newline ();;
report "int_of_string 1a" (fun () -> int_of_string "1a");;
(* the range of integer literals: the limits read, one past them is refused,
   and so is a text without digits *)
iter (fun s -> print_string (string_of_int (int_of_string s) ^ " "))
  ["1073741823"; "-1073741824"; "000000000012"; "0x3FFFFFFF"; "0x7FFFFFFF"; "0o17777777777";
   "0b1111111111111111111111111111111"; "-0x10"; "0"];
print_newline ();;
iter (fun s -> report ("int_of_string " ^ string_for_read s) (fun () -> int_of_string s))
  ["-"; "0x"; "-0b"; "1073741824"; "-1073741825"; "99999999999999999999"; "0x80000000";
   "0o20000000000"; "12\000"];;

print_endline (string_of_float 3.0 ^ " " ^ string_of_float (-0.5) ^ " " ^ string_of_float 1e20
               ^ " " ^ string_of_float 0.1 ^ " " ^ string_of_float (1.0 /. 3.0));;
print_endline (string_of_float 100.0 ^ " " ^ string_of_float (-0.0) ^ " " ^ string_of_float 1e-5
               ^ " " ^ string_of_float 123456789012.0 ^ " " ^ string_of_float 1234567890123.0);;
print_endline (string_of_float (float_of_string "1.5e3xyz") ^ " "
               ^ string_of_float (float_of_string "abc"));;
iter (fun x -> print_string (string_of_float (abs_float x) ^ " ")) [-0.0; 0.0; -2.5; 3.0];
print_newline ();;

print_endline (string_of_bool (bool_of_string "true") ^ " " ^ string_of_bool false);;
report "bool_of_string yes" (fun () -> bool_of_string "yes");;
