(* Merge sort of 400,000 integers through the polymorphic compare
   (bench/sort.vs by hand, whose vector accesses are unchecked). *)
#open "fvect";;
let n = 400000;;
let a = make_vect n 0;;
let tmp = make_vect n 0;;
let rec fill i x =
  if i < n then begin
    let x' = (1021 * x + 12345) mod 1048576 in
    a.(i) <- x'; fill (i + 1) x'
  end;;
let rec copy i hi = if i < hi then begin a.(i) <- tmp.(i); copy (i + 1) hi end;;
(* merges a.(i..mid) and a.(j..hi) into tmp from k *)
let rec merge i j k mid hi =
  if i >= mid then begin
    if j < hi then begin tmp.(k) <- a.(j); merge i (j + 1) (k + 1) mid hi end
  end else if j >= hi || compare a.(i) a.(j) <= 0 then begin
    tmp.(k) <- a.(i); merge (i + 1) j (k + 1) mid hi
  end else begin
    tmp.(k) <- a.(j); merge i (j + 1) (k + 1) mid hi
  end;;
let rec msort lo hi =
  if hi - lo >= 2 then begin
    let mid = (lo + hi) / 2 in
    msort lo mid; msort mid hi; merge lo mid lo mid hi; copy lo hi
  end;;
let rec sorted i = i >= n || (a.(i - 1) <= a.(i) && sorted (i + 1));;
fill 0 42;;
msort 0 n;;
print_string (if sorted 1 then "true" else "false");
print_string " "; print_int a.(0); print_string " "; print_int a.(n / 2);
print_string " "; print_int a.(n - 1); print_string "\n";;
