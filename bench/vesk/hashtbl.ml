(* 500,000 keys x mod 100000, x := (1021 x + 12345) mod 2^20 from x = 42,
   counted in a table of the library (a new key is bound to a reference of
   1, a known one's is incremented); then 500,000 keys x mod 200000 from
   x = 7 looked up. Prints the number of distinct keys, of keys found, and
   the sum of the counts of those found. By hand (bench/hashtbl.vs) the
   table is a vector of 65536 chains of cells, indexed by the low bits of
   the same hash and searched with the integer comparison; the library's
   table made with 65536 buckets puts each key in the same bucket (it is
   never resized: it grows past two bindings a bucket), but compares keys
   with the polymorphic equality and reports a missing key by Not_found. *)
let table = hashtbl__new 65536;;

let rec count k x distinct =
  if k = 0 then distinct else begin
    let x = (1021 * x + 12345) mod 1048576 in
    let key = x mod 100000 in
    let known =
      try incr (hashtbl__find table key); true
      with Not_found -> hashtbl__add table key (ref 1); false in
    count (k - 1) x (if known then distinct else distinct + 1)
  end;;

(* A count is at least 1: 0 stands for a key not found. *)
let rec look_up k x hits total =
  if k = 0 then hits, total else begin
    let x = (1021 * x + 12345) mod 1048576 in
    let c = try !(hashtbl__find table (x mod 200000)) with Not_found -> 0 in
    if c = 0 then look_up (k - 1) x hits total
    else look_up (k - 1) x (hits + 1) (total + c)
  end;;

let distinct = count 500000 42 0;;
let hits, total = look_up 500000 7 0 0;;
print_int distinct; print_string " "; print_int hits; print_string " ";
print_int total; print_newline ();;
