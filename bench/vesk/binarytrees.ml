(* The binary-trees allocation workload of depth 16 (bench/binarytrees.vs
   by hand). *)
type tree = Leaf | Node of tree * tree;;
let rec make d = if d = 0 then Node (Leaf, Leaf) else Node (make (d - 1), make (d - 1));;
let rec check t = match t with Leaf -> 0 | Node (l, r) -> 1 + check l + check r;;
let rec trees i d acc = if i = 0 then acc else trees (i - 1) d (acc + check (make d));;
let rec depths d =
  if d <= 16 then begin
    let n = 1 lsl (20 - d) in
    print_int n; print_string "\t trees of depth "; print_int d;
    print_string "\t check: "; print_int (trees n d 0); print_string "\n";
    depths (d + 2)
  end;;
let stretch = check (make 17) in
print_string "stretch tree of depth "; print_int 17;
print_string "\t check: "; print_int stretch; print_string "\n";;
let long_lived = make 16;;
depths 4;;
print_string "long lived tree of depth "; print_int 16;
print_string "\t check: "; print_int (check long_lived); print_string "\n";;
