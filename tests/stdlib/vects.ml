(* Vectors: the checked operations raise with their own names; copies
   between overlapping ranges; the order in which init_vect and map_vect
   apply their function; empty vectors. *)

let report name f =
  try let _ = f () in print_endline (name ^ ": no exception") with
    Invalid_argument s -> print_endline (name ^ ": Invalid_argument " ^ s);;

let show v =
  print_string "[|";
  for i = 0 to vect_length v - 1 do
    if i > 0 then print_string "; ";
    print_int v.(i)
  done;
  print_endline "|]";;

let v = [| 1; 2; 3 |];;
report "make_vect -1" (fun () -> make_vect (-1) 0);;
report "vect_item at the length" (fun () -> v.(3));;
report "vect_item at -1" (fun () -> v.(-1));;
report "vect_assign at the length" (fun () -> v.(3) <- 0);;
report "sub_vect past the end" (fun () -> sub_vect v 2 2);;
report "blit_vect past the end" (fun () -> blit_vect v 0 (make_vect 3 0) 1 3);;
report "fill_vect past the end" (fun () -> fill_vect v 2 2 0);;
report "init_vect -1" (fun () -> init_vect (-1) (fun i -> i));;
report "make_matrix -1" (fun () -> make_matrix 1 (-1) 0);;

show (make_vect 0 0); show (sub_vect v 1 2); show (sub_vect v 3 0);;
show (concat_vect [| |] [| |]); show (concat_vect [| 1 |] [| 2; 3 |]); show (concat_vect v [| |]);;
let w = [| 1; 2; 3; 4; 5 |] in
  blit_vect w 0 w 1 4; show w;
  blit_vect w 1 w 0 4; show w;
  fill_vect w 1 3 0; show w;;
show (init_vect 3 (fun i -> print_int i; i * i)); show (init_vect 0 (fun i -> i));;
show (map_vect (fun x -> print_int x; x + 1) v); show (map_vect (fun x -> x) [| |]);;
iter_vect print_int v; print_newline ();;
let m = make_matrix 2 3 0 in
  m.(0).(0) <- 1;
  show m.(0); show m.(1);;
show (vect_of_list []); show (vect_of_list [4; 5]);;
print_int (list_length (list_of_vect [| |])); print_char ` `;
print_int (hd (list_of_vect v)); print_newline ();;
