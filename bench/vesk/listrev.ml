(* 100 times: build [1..40000], reverse it, sum it (bench/listrev.vs by
   hand). *)
let rec build i acc = if i = 0 then acc else build (i - 1) (i :: acc);;
let rec rev l acc = match l with [] -> acc | h :: t -> rev t (h :: acc);;
let rec sum l acc = match l with [] -> acc | h :: t -> sum t (acc + h);;
let rec rounds k total =
  if k = 0 then total
  else let s = sum (rev (build 40000 []) []) 0 in rounds (k - 1) ((total + s) mod 1000003);;
print_int (rounds 100 0); print_newline ();;
