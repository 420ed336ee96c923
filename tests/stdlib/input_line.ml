(* Lines of standard input: an empty line, a last line without its newline,
   then End_of_file, again at the next read. *)

let rec lines () =
  let line = input_line std_in in
  print_endline ("[" ^ line ^ "]");
  lines ();;

print_endline ("read_line: " ^ read_line ());;
try lines () with End_of_file -> print_endline "End_of_file";;
try print_endline (input_line std_in) with End_of_file -> print_endline "End_of_file again";;
