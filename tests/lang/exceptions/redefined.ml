(* An exception defined again under the same name is another exception:
   code compiled before keeps the first. *)
exception E;;
let f () = raise E;;
exception E of int;;
let g () = raise (E 1);;
print_string (try f () with E _ -> "new" | _ -> "old"); print_newline ();;
print_string (try g () with E n -> "new " ^ string_of_int n | _ -> "old"); print_newline ();;
