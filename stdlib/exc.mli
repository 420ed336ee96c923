(* Exceptions: the run-time's predefined ones, in the order of their fixed
   tags 0 to 7, the library's own, and the functions that raise them. *)

exception Out_of_memory;;              (* the heap is exhausted *)
exception Sys_error of string;;        (* a system call failed: its message *)
exception Failure of string;;          (* a function cannot compute its result *)
exception Invalid_argument of string;; (* an argument is out of range: the function's name *)
exception End_of_file;;                (* an input channel is at its end *)
exception Division_by_zero;;           (* / or mod by zero *)
exception Break;;                      (* the keyboard break, once sys__catch_break true *)
exception Not_found;;                  (* a search found nothing *)

exception Exit;;                       (* for the program's own early exits from loops *)
exception Match_failure of string * int * int;;
                                       (* no case of a match applies: file, line, column *)

external raise : exn -> 'a = "%raise";;
        (* raises the exception *)
value failwith : string -> 'a;;
        (* raises Failure with the message *)
value invalid_arg : string -> 'a;;
        (* raises Invalid_argument with the message *)
