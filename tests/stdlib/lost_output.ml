(* Output that cannot be written when the program ends (standard output on a
   full device) is not reported as success: the status is 2 instead of 0. A
   status other than 0 is kept. *)
let child status = sys__command (sys__getenv "VESKRUN" ^ " prog " ^ status ^ " >/dev/full");;

if vect_length sys__command_line > 1 then begin
  print_string "lost";
  exit (int_of_string sys__command_line.(1))
end else begin
  print_int (child "0"); print_char ` `; print_int (child "3"); print_newline ()
end;;
