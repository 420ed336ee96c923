(* The interactive toplevel. Linked last into every toplevel, it reads the
   phrases and runs them when the program starts; phrases see none of its
   names. *)
