(* Every value of the interface is a primitive. *)
