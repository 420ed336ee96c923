(* Hash tables: growth from one bucket keeps every binding and the order of
   a key's bindings; remove uncovers the binding below; replace and clear. *)

let rec ints = function
    [] -> ""
  | [x] -> string_of_int x
  | x :: rest -> string_of_int x ^ "; " ^ ints rest;;
let show l = print_endline ("[" ^ ints l ^ "]");;
let found t k = try string_of_int (hashtbl__find t k) with Not_found -> "Not_found";;

let t = hashtbl__new 1;;
for i = 0 to 999 do hashtbl__add t i (i * i) done;;
hashtbl__add t 5 1;;
hashtbl__add t 5 2;;
show (hashtbl__find_all t 5);;
for i = 1000 to 2999 do hashtbl__add t i (i * i) done;;
show (hashtbl__find_all t 5);;
let all_found = ref true in
  for i = 0 to 2999 do
    if i <> 5 && hashtbl__find t i <> i * i then all_found := false
  done;
  print_endline ("all found: " ^ string_of_bool !all_found);;
print_int (hashtbl__length t); print_newline ();;

print_endline (found t 5);
hashtbl__remove t 5; print_endline (found t 5);
hashtbl__remove t 5; print_endline (found t 5);
hashtbl__remove t 5; print_endline (found t 5);
hashtbl__remove t 5; print_endline (found t (-1));;
print_int (hashtbl__length t); print_newline ();;

hashtbl__add t 7 0;
hashtbl__replace t 7 70;
show (hashtbl__find_all t 7);
hashtbl__replace t 5000 1;
print_endline (string_of_bool (hashtbl__mem t 5000) ^ " " ^ string_of_bool (hashtbl__mem t 99999));;

(* Ten keys in seven buckets, so that some share one: removing or replacing
   a key leaves the others' bindings, and a key without one changes nothing
   (remove) or gets one (replace). *)
let u = hashtbl__new 1;;
for i = 0 to 9 do hashtbl__add u i i done;;
for i = 0 to 9 do if i mod 2 = 0 then hashtbl__remove u i else hashtbl__replace u i (10 * i) done;;
hashtbl__remove u 4; hashtbl__replace u 4 44;;
show (map (fun i -> try hashtbl__find u i with Not_found -> -1) [0; 1; 2; 3; 4; 5; 6; 7; 8; 9]);;
print_int (hashtbl__length u); print_newline ();;

let count = ref 0 and sum = ref 0 in
  hashtbl__iter (fun k v -> incr count; if k = 7 then sum := !sum + v) t;
  print_int !count; print_char ` `; print_int !sum; print_newline ();;

hashtbl__clear t;
print_int (hashtbl__length t); print_char ` `;
print_endline (string_of_bool (hashtbl__mem t 1));;

let names = hashtbl__new 10;;
hashtbl__add names "one" 1;;
print_int (hashtbl__find names ("o" ^ "ne")); print_newline ();;
print_int (hashtbl__hash "a"); print_char ` `; print_int (hashtbl__hash 1);
print_char ` `; print_endline (string_of_bool (hashtbl__hash [1; 2] = hashtbl__hash [1; 2]));;
