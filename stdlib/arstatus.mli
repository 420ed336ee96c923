(* Reserved for a later version of the library: the module exists so that
   every standard module name has an interface and a unit. *)
