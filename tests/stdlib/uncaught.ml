(* An exception that escapes the program: the output so far is flushed, the
   exception is printed on standard error, and the status is 2. *)
print_string "before";;
failwith "bad";;
print_string "not reached";;
