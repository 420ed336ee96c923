(* A match that fails raises Match_failure with its file, line and column;
   uncaught, it ends the program with status 2. *)
let f x = match x with 0 -> "zero" | 1 -> "one";;
print_endline (f 1);;
let g = function [] -> 0;;
let r = try g [1] with Match_failure (file, line, column) ->
  print_string file; print_char ` `; print_int line; print_char ` `; print_int column;
  print_newline (); 1;;
print_string (f 2);;
