(* Printing exceptions. An exception is written as its name, then its
   arguments by their representation: integers in decimal, strings quoted,
   floats as string_of_float writes them, any other value as _:
   Failure "bad", Match_failure ("f.ml", 3, 7), Not_found. *)

value to_string : exn -> string;;
        (* the exception's text, as above *)
value f : ('a -> 'b) -> 'a -> 'b;;
        (* f fn x applies fn to x; if an exception escapes, prints it as
           uncaught does and ends the program with status 2 *)
value uncaught : exn -> unit;;
        (* prints "Uncaught exception: " and the exception on std_err,
           flushes std_out and std_err, and ends the program with status 2;
           the program's start calls it for an exception that escapes *)
