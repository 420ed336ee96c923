(* Exceptions as text: names, and arguments by their representation; f
   ends the program as an uncaught exception does. *)

exception Three of int * float * string;;
exception Other of int list;;

print_endline (printexc__to_string Not_found);;
print_endline (printexc__to_string (Failure "a \"quoted\" text\n"));;
print_endline (printexc__to_string (Match_failure ("f.ml", 3, 7)));;
print_endline (printexc__to_string (Three (-1, 2.5, "s")));;
print_endline (printexc__to_string (Other [1]));;
print_endline (printexc__to_string Exit);;
printexc__f (fun x -> print_endline x; raise (Invalid_argument "f")) "in f";;
print_endline "not reached";;
