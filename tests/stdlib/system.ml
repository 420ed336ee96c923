(* The system module: a command's exit status, or 128 + the signal that
   ended it; environment variables; files; the command line. *)

print_int (sys__command "true"); print_char ` `;
print_int (sys__command "exit 3"); print_char ` `;
print_int (sys__command "kill -9 $$"); print_newline ();;

print_endline (sys__getenv "VESK_STDLIB_CASE");;
(try print_endline (sys__getenv "VESK_STDLIB_UNSET") with Not_found -> print_endline "Not_found");;

let ch = open_out "one" in output_string ch "1"; close_out ch;;
print_endline (string_of_bool (sys__file_exists "one") ^ " " ^ string_of_bool (sys__file_exists "two"));;
sys__rename "one" "two";;
print_endline (string_of_bool (sys__file_exists "one") ^ " " ^ string_of_bool (sys__file_exists "two"));;
sys__remove "two";;
print_endline (string_of_bool (sys__file_exists "two"));;
(try sys__remove "two" with Sys_error message -> print_endline message);;

print_int (vect_length sys__command_line); print_char ` `;
print_endline (sys__command_line.(1) ^ "|" ^ sys__command_line.(2));;
