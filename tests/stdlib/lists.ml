(* Lists: the failures of hd, tl, nth and combine, the order in which map
   and its kind apply their function, and empty and one-element lists. *)

let report name f =
  try let _ = f () in print_endline (name ^ ": no exception") with
    Invalid_argument s -> print_endline (name ^ ": Invalid_argument " ^ s)
  | Failure s -> print_endline (name ^ ": Failure " ^ s)
  | Not_found -> print_endline (name ^ ": Not_found");;

let rec ints = function
    [] -> ""
  | [x] -> string_of_int x
  | x :: rest -> string_of_int x ^ "; " ^ ints rest;;
let show l = print_endline ("[" ^ ints l ^ "]");;

report "hd []" (fun () -> hd []);;
report "tl []" (fun () -> tl []);;
report "nth past the end" (fun () -> nth [1; 2; 3] 3);;
report "nth -1" (fun () -> nth [1; 2; 3] (-1));;
report "combine of different lengths" (fun () -> combine [1] []);;
report "assoc absent" (fun () -> assoc 5 [1, "a"]);;
print_int (hd [7] + nth [1; 2; 3] 2); print_newline ();;
show (tl [7]);;
show (rev []); show (rev [1]); show (rev [1; 2; 3]);;
show ([1; 2] @ [] @ [3]);;
show (map (fun x -> print_int x; x * 10) [1; 2; 3]);;
show (flat_map (fun x -> print_int x; [x; x]) [1; 2]);;
iter print_int [4; 5; 6]; print_newline ();;
print_int (fold_left (fun a x -> a * 10 + x) 0 [1; 2; 3]); print_char ` `;
print_int (fold_right (fun x a -> a * 10 + x) [1; 2; 3] 0); print_char ` `;
print_int (fold_left (fun a x -> a + x) 5 []); print_newline ();;
let even x = x mod 2 = 0;;
show (filter even [1; 2; 3; 4; 5; 6]); show (filter even []);;
let yes, no = partition even [1; 2; 3; 4; 5; 6] in show yes; show no;;
print_endline (string_of_bool (exists even []) ^ " " ^ string_of_bool (for_all even [])
               ^ " " ^ string_of_bool (exists even [1; 3; 4]) ^ " " ^ string_of_bool (for_all even [2; 3])
               ^ " " ^ string_of_bool (mem 3 [1; 2; 3]) ^ " " ^ string_of_bool (mem 4 [1; 2; 3]));;
let pairs = [1, "a"; 2, "b"; 2, "c"];;
print_endline (assoc 2 pairs ^ " " ^ string_of_bool (mem_assoc 2 pairs) ^ " "
               ^ string_of_bool (mem_assoc 3 pairs));;
let keys, values = split (remove_assoc 2 pairs) in show keys; print_endline (concat values);;
let keys, values = split (combine [1; 2] [3; 4]) in show keys; show values;;
show (flatten [[1]; []; [2; 3]]); show (flatten []);;
print_int (list_length [] + list_length [1; 2; 3]); print_newline ();;
let rec upto n acc = if n = 0 then acc else upto (n - 1) (n :: acc) in
  print_int (list_length (rev (upto 50000 []))); print_newline ();;
