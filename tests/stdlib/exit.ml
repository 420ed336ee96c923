(* exit flushes the standard channels and ends with its status. *)
print_string "out";;
prerr_string "err";;
exit 3;;
print_string "not reached";;
