(* Sorting: empty, one-element, sorted and reversed lists; stability of sort
   and merge; a long list. *)

let rec ints = function
    [] -> ""
  | [x] -> string_of_int x
  | x :: rest -> string_of_int x ^ "; " ^ ints rest;;
let show l = print_endline ("[" ^ ints l ^ "]");;
let rec tagged = function
    [] -> ""
  | [n, s] -> string_of_int n ^ s
  | (n, s) :: rest -> string_of_int n ^ s ^ " " ^ tagged rest;;
let le x y = x <= y;;
let by_key (a, _) (b, _) = a <= b;;

show (sort__sort le []); show (sort__sort le [5]);;
show (sort__sort le [3; 1; 2]); show (sort__sort le [1; 2; 3; 4]);;
show (sort__sort le [10; 9; 8; 7; 6; 5; 4; 3; 2; 1]);;
show (sort__sort (fun x y -> x >= y) [1; 3; 2; 3]);;
print_endline (tagged (sort__sort by_key [2, "a"; 1, "b"; 2, "c"; 1, "d"; 0, "e"; 2, "f"]));;
print_endline (tagged (sort__merge by_key [1, "a"; 3, "b"] [1, "c"; 2, "d"]));;
show (sort__merge le [] [1; 2]); show (sort__merge le [1; 2] []);;

(* 20000 numbers of a linear congruence, sorted: in order, and as many as
   before, with the same sum. *)
let rec numbers n x acc =
  if n = 0 then acc else numbers (n - 1) ((x * 1103 + 12345) mod 65536) (x :: acc);;
let input = numbers 20000 1 [];;
let output = sort__sort le input;;
let rec ordered = function x :: (y :: _ as rest) -> x <= y && ordered rest | _ -> true;;
let total l = fold_left (fun a x -> a + x) 0 l;;
print_endline (string_of_bool (ordered output) ^ " " ^ string_of_int (list_length output)
               ^ " " ^ string_of_bool (total output = total input));;

(* The comparisons made, in order: the runs [3], [1; 2; 5] and [4] are cut
   by comparing neighbours; the first two are merged, the odd third waits,
   then joins the merged run. *)
let logged x y = print_string (string_of_int x ^ "<=" ^ string_of_int y ^ " "); x <= y;;
show (sort__sort logged [3; 1; 2; 5; 4]);;
