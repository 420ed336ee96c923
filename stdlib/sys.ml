(* The run-time fills global slots 15 to 18 before the program starts: the
   command line, the interactive flag and the largest string and vector
   lengths. *)
external global : int -> 'a = "%global";;

let command_line = (global 15 : string vect);;
let interactive = (global 16 : bool);;
let max_string_length = (global 17 : int);;
let max_vect_length = (global 18 : int);;

external system_command : string -> int = "sys_system_command";;

(* system_command gives the shell's wait status: the exit code in bits 8 to
   15 when bits 0 to 6 are 0, else the number of the signal that ended it
   there. *)
let command cmd =
  let status = system_command cmd in
  let signal = status land 0x7f in
  if signal = 0 then (status lsr 8) land 0xff else 128 + signal;;

let file_exists name =
  try close (open name [O_RDONLY] 0); true with Sys_error _ -> false;;
