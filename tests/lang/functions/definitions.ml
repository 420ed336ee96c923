(* Top-level definitions: a later definition of a name is a new value that
   earlier code does not see; patterns at the top; closures that capture
   many variables at several depths. *)
let show n = print_int n; print_newline ();;
let x = 1;;
let f () = x;;
let x = 2;;
show (f () * 10 + x);;
let (a, b), c = (3, 4), 5;;
show (a * 100 + b * 10 + c);;
let _ = show 6;;

let rec count n = if n = 0 then [] else n :: count (n - 1)
and total l = match l with [] -> 0 | h :: t -> h + total t;;
show (total (count 10));;

(* a closure made inside another sees the locals of both *)
let outer p q =
  let r = p + q in
  let inner s =
    let t = s * r in
    fun u -> p + q + r + s + t + u in
  inner;;
show (outer 1 2 3 4);;
let g = outer 10 20;;
let h = g 1;;
show (h 0 + h 1);;

(* functions kept in data and applied later *)
let adders = map (fun k -> fun v -> v + k) [1; 10; 100];;
show (fold_left (fun acc f -> f acc) 0 adders);;
let pairs = [(fun v -> v * 2), 3; (fun v -> v - 1), 8];;
show (fold_left (fun acc (f, v) -> acc + f v) 0 pairs);;
