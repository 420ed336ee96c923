(* A small standard library for the type checker's cases, until the real
   one builds: the names the cases use, with the library's types. *)
external not : bool -> bool = "%not";;
value string_of_bool : bool -> string;;
