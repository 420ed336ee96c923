(* The records of gc__stat and gc__get as the run-time fills them, and the
   untyped view of values that obj gives. *)
#open "obj";;

let before = gc__stat ();;
gc__minor ();;
gc__full_major ();;
let after = gc__stat ();;
print_endline (string_of_bool (after.gc__minor_collections > before.gc__minor_collections) ^ " "
               ^ string_of_bool (after.gc__major_collections >= before.gc__major_collections + 2) ^ " "
               ^ string_of_bool (after.gc__heap_size > 0 && after.gc__heap_chunks >= 1));;
let settings = gc__get ();;
print_endline (string_of_bool (settings.gc__minor_heap_size > 0 && settings.gc__space_overhead > 0
                               && not settings.gc__verbose));;
settings.gc__space_overhead <- 50;;
gc__set settings;;
print_int (gc__get ()).gc__space_overhead; print_newline ();;

let r = ref 1;;
set_obj_field (repr r) 0 (repr 5);;
print_int (obj_tag (repr [1]) + obj_size (repr (1, 2, 3)) + !r); print_newline ();;
print_endline (string_of_bool (is_block (repr "s")) ^ " " ^ string_of_bool (is_block (repr 3)) ^ " "
               ^ string_of_int (obj_tag (repr "s")) ^ " " ^ string_of_int (obj_tag (repr 1.5)));;
print_int (magic (obj_field (repr (7, 8)) 1)); print_newline ();;
let b = obj_block 3 2 in
  print_endline (string_of_int (obj_tag b) ^ " " ^ string_of_int (obj_size b) ^ " "
                 ^ string_of_int (magic (obj_field b 1)));;
