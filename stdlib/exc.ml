(* The exceptions are those of the interface; only the raising functions
   are defined here. *)

let failwith message = raise (Failure message);;

let invalid_arg message = raise (Invalid_argument message);;
