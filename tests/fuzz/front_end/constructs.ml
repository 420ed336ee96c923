(* Every kind of expression, pattern and definition, once. *)
#open "printf";;
type 'a tree = Leaf | Node of 'a tree * 'a * 'a tree;;
type point = { x : float; mutable y : float };;
type name == string and t;;
exception Parse_failed of string * int;;
external ( + ) : int -> int -> int = "%add_int";;
let rec insert x = function
  | Leaf -> Node (Leaf, x, Leaf)
  | Node (l, y, r) as t when x < y -> Node (insert x l, y, r)
  | Node (l, y, r) -> if x = y then t else Node (l, y, insert x r);;
let f (a, b) { x = u; y = _ } = a + b :: [1; 2] @ [];;
let g v s = v.(0) <- s.[1]; v.(1) <- `\n`; s.[0] <- `a`;;
let h p = p.y <- p.x +. -1.5e3; { p with x = 2. };;
let r = ref 0 in r := !r + 0x7FFFFFFF - -1073741824; while !r > 0 do decr r done;;
for i = 10 downto 1 do print_int i done;;
let s = "a\tb\
         c\255" ^ string_of_int (match 3 with 1 | 2 -> 0 | n -> n);;
try raise (Parse_failed ("x", 1)) with Parse_failed (m, _) -> () | _ -> ();;
let k = (fun x y -> (x, y) : int -> int -> int * int), [| 1; 2 |], ( * ), m__v;;
#ident "fuzz seed"
begin () end
