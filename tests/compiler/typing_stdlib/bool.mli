(* A small standard library for the type checker's tests. *)
external not : bool -> bool = "%not";;
value string_of_bool : bool -> string;;
