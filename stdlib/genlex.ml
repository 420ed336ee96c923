(* Reserved for a later version of the library. *)
