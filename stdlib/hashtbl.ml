(* A vector of buckets; a bucket lists its bindings latest first, so that
   the latest binding of a key is the first one met. The vector doubles when
   the table holds more than two bindings per bucket.

   The vector has at least one bucket and a hash is at least 0, so an index
   taken modulo the vector's length lies inside it: the buckets are read and
   written without range checks. A search that misses returns the bucket it
   was given, physically, rather than raising, so that the callers tell the
   miss by == and no handler is set on the way. *)

#open "fvect";;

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

let index buckets key = hash key mod vect_length buckets;;

(* The bucket of key. The vector is read twice rather than bound to a
   local: nothing between the two reads changes it. *)
let bucket table key = table.buckets.(hash key mod vect_length table.buckets);;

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
        let i = index buckets key in
        buckets.(i) <- Cons (key, data, buckets.(i)) in
  for i = 0 to vect_length old - 1 do move old.(i) done;
  table.buckets <- buckets;;

let add table key data =
  let buckets = table.buckets in
  let i = index buckets key in
  buckets.(i) <- Cons (key, data, buckets.(i));
  table.size <- table.size + 1;
  if table.size > 2 * vect_length buckets then resize table;;

let find table key =
  let rec search = function
      Nil -> raise Not_found
    | Cons (k, data, rest) -> if k = key then data else search rest in
  search (bucket table key);;

let find_all table key =
  let rec search = function
      Nil -> []
    | Cons (k, data, rest) -> if k = key then data :: search rest else search rest in
  search (bucket table key);;

let mem table key =
  let rec search = function
      Nil -> false
    | Cons (k, _, rest) -> k = key || search rest in
  search (bucket table key);;

(* The bucket with its latest binding of key swapped for what edit makes of
   that binding's key and the bindings after it; the bucket itself,
   physically, when key has no binding in it. *)
let rec change key edit bucket = match bucket with
    Nil -> bucket
  | Cons (k, data, rest) ->
      if k = key then edit k rest
      else begin
        let changed = change key edit rest in
        if changed == rest then bucket else Cons (k, data, changed)
      end;;

let remove table key =
  let buckets = table.buckets in
  let i = index buckets key in
  let bucket = buckets.(i) in
  let kept = change key (fun _ rest -> rest) bucket in
  if kept != bucket then begin
    buckets.(i) <- kept;
    table.size <- table.size - 1
  end;;

let replace table key data =
  let buckets = table.buckets in
  let i = index buckets key in
  let bucket = buckets.(i) in
  let changed = change key (fun k rest -> Cons (k, data, rest)) bucket in
  if changed == bucket then add table key data else buckets.(i) <- changed;;

let iter f table =
  let rec walk = function Nil -> () | Cons (key, data, rest) -> f key data; walk rest in
  iter_vect walk table.buckets;;
