(* A vector of buckets; a bucket lists its bindings latest first, so that
   the latest binding of a key is the first one met. The vector doubles when
   the table holds more than two bindings per bucket. *)

type ('a, 'b) bucket = Nil | Cons of 'a * 'b * ('a, 'b) bucket;;

type ('a, 'b) t =
  { mutable size : int;                        (* number of bindings *)
    mutable buckets : ('a, 'b) bucket vect };;

let hash x = hash_param 10 100 x;;

let new n = { size = 0; buckets = make_vect (if n < 1 then 1 else n) Nil };;

let clear table =
  fill_vect table.buckets 0 (vect_length table.buckets) Nil;
  table.size <- 0;;

let length table = table.size;;

let index table key = hash key mod vect_length table.buckets;;

(* Rehashes into twice as many buckets. A bucket is moved from its oldest
   binding on, so that every bucket of the new vector keeps its keys'
   bindings latest first. *)
let resize table =
  let old = table.buckets in
  let buckets = make_vect (2 * vect_length old + 1) Nil in
  let rec move = function
      Nil -> ()
    | Cons (key, data, rest) ->
        move rest;
        let i = hash key mod vect_length buckets in
        buckets.(i) <- Cons (key, data, buckets.(i)) in
  iter_vect move old;
  table.buckets <- buckets;;

let add table key data =
  let i = index table key in
  table.buckets.(i) <- Cons (key, data, table.buckets.(i));
  table.size <- table.size + 1;
  if table.size > 2 * vect_length table.buckets then resize table;;

let find table key =
  let rec search = function
      Nil -> raise Not_found
    | Cons (k, data, rest) -> if k = key then data else search rest in
  search table.buckets.(index table key);;

let find_all table key =
  let rec search = function
      Nil -> []
    | Cons (k, data, rest) -> if k = key then data :: search rest else search rest in
  search table.buckets.(index table key);;

let mem table key =
  let rec search = function
      Nil -> false
    | Cons (k, _, rest) -> k = key || search rest in
  search table.buckets.(index table key);;

let remove table key =
  let rec without = function
      Nil -> raise Not_found
    | Cons (k, data, rest) -> if k = key then rest else Cons (k, data, without rest) in
  let i = index table key in
  try
    table.buckets.(i) <- without table.buckets.(i);
    table.size <- table.size - 1
  with Not_found -> ();;

let replace table key data =
  let rec replaced = function
      Nil -> raise Not_found
    | Cons (k, d, rest) -> if k = key then Cons (k, data, rest) else Cons (k, d, replaced rest) in
  let i = index table key in
  try table.buckets.(i) <- replaced table.buckets.(i)
  with Not_found -> add table key data;;

let iter f table =
  let rec walk = function Nil -> () | Cons (key, data, rest) -> f key data; walk rest in
  iter_vect walk table.buckets;;
