(* The operating system's services. Failed system calls raise Sys_error
   with the name involved, ": " and the system's message. *)

type open_flag =
    O_RDONLY                 (* read only *)
  | O_WRONLY                 (* write only *)
  | O_RDWR                   (* read and write *)
  | O_APPEND                 (* writes go to the end *)
  | O_CREAT                  (* create the file when it does not exist *)
  | O_TRUNC                  (* empty the file *)
  | O_EXCL                   (* with O_CREAT: fail when the file exists *)
  | O_BINARY                 (* no translation of line ends *)
  | O_TEXT;;                 (* translation of line ends (none here) *)

value command_line : string vect;;
        (* the program's name, then its arguments *)
value interactive : bool;;
        (* whether the program runs under the toplevel: false here *)
value max_string_length : int;;
        (* the largest length of a string *)
value max_vect_length : int;;
        (* the largest length of a vector *)

external exit : int -> 'a = "sys_exit";;
        (* ends the program with the status, flushing no channel (io__exit
           flushes the standard ones first) *)
external open : string -> open_flag list -> int -> int = "sys_open";;
        (* open name flags permissions: a descriptor *)
external close : int -> unit = "sys_close";;
        (* closes a descriptor *)
external remove : string -> unit = "sys_remove";;
        (* deletes a file *)
external rename : string -> string -> unit = "sys_rename";;
        (* rename old new *)
external chdir : string -> unit = "sys_chdir";;
        (* changes the current directory *)
external getenv : string -> string = "sys_getenv";;
        (* the value of an environment variable; Not_found when unset *)
value command : string -> int;;
        (* runs the command through the shell: its exit status, or 128 +
           the signal's number when a signal ended it *)
value file_exists : string -> bool;;
        (* whether the file can be opened for reading *)
external catch_break : bool -> unit = "sys_catch_break";;
        (* true: the keyboard break raises Break; false: it ends the
           program *)
