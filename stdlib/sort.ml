(* Bottom-up merge sort. The list's elements are copied into a vector, which
   is cut into its ascending runs; neighbouring runs are merged, level after
   level, from that vector into a second one and back, until one run is
   left, and the list is built from it. The comparisons are those of merging
   the runs as lists: at each level the first run with the second, the third
   with the fourth, and so on, an odd last run waiting for the next level;
   merging takes from the left run on ties and runs stay in their order, so
   equal elements keep theirs. Vectors rather than lists of runs: a level
   allocates nothing, where lists would cost the collector a copy of every
   element at every level.

   A vector holds at most sys__max_vect_length elements: a longer list is
   sorted in pieces of that length, which are then merged in order. Every
   loop is tail-recursive: long lists need no deep stack. *)

#open "fvect";;

let merge le l1 l2 =
  let rec loop l1 l2 acc =
    match l1, l2 with
      [], l -> rev_append acc l
    | l, [] -> rev_append acc l
    | x :: r1, y :: r2 ->
        if le x y then loop r1 l2 (x :: acc) else loop l1 r2 (y :: acc) in
  loop l1 l2 [];;

(* Merges the ascending ranges src.(lo .. mid - 1) and src.(mid .. hi - 1)
   into dst.(lo .. hi - 1); i, j and k are the next positions of the two
   ranges and of dst. Once the left range is used up, k equals j: what is
   left of the right range goes to the same positions of dst. *)
let merge_ranges le src dst lo mid hi =
  let rec take i j k =
    if i < mid then
      if j < hi then begin
        if le (vect_item src i) (vect_item src j)
        then begin vect_assign dst k (vect_item src i); take (i + 1) j (k + 1) end
        else begin vect_assign dst k (vect_item src j); take i (j + 1) (k + 1) end
      end else blit_vect src i dst k (mid - i)
    else blit_vect src j dst j (hi - j) in
  take lo mid lo;;

(* Sorts the elements of v (not empty); returns the vector that holds them
   in order, v itself or a second one. *)
let sort_vect le v =
  let n = vect_length v in
  (* ends.(r) is the position after run r. *)
  let ends = make_vect n 0 in
  let runs =
    let rec cut i runs =
      if i >= n then begin vect_assign ends runs n; runs + 1 end
      else if le (vect_item v (i - 1)) (vect_item v i) then cut (i + 1) runs
      else begin vect_assign ends runs i; cut (i + 1) (runs + 1) end in
    cut 1 0 in
  (* Merges the runs of src into dst in pairs, the pair r, r + 1 (the first
     starting at start) into run r / 2; ends.(r / 2) is written after
     ends.(r) and ends.(r + 1) are read and before anything beyond. *)
  let rec level src dst runs =
    if runs = 1 then src else begin
      (let rec pairs r start =
         if r + 1 < runs then begin
           let hi = vect_item ends (r + 1) in
           merge_ranges le src dst start (vect_item ends r) hi;
           vect_assign ends (r / 2) hi;
           pairs (r + 2) hi
         end else if r < runs then begin
           blit_vect src start dst start (n - start);
           vect_assign ends (r / 2) n
         end in
       pairs 0 0);
      level dst src ((runs + 1) / 2)
    end in
  if runs = 1 then v else level v (make_vect n (vect_item v 0)) runs;;

(* The first elements of l (not empty), as many as a vector holds at most,
   in a vector; and the rest of l. *)
let take_piece l =
  let n =
    let rec count n = function
        [] -> n
      | _ :: rest -> if n < sys__max_vect_length then count (n + 1) rest else n in
    count 0 l in
  let v = make_vect n (hd l) in
  let rest =
    let rec fill i l =
      if i >= n then l
      else match l with
          [] -> l
        | x :: rest -> vect_assign v i x; fill (i + 1) rest in
    fill 0 l in
  v, rest;;

let sort le l =
  let rec pieces l sorted = match l with
      [] -> rev sorted
    | _ ->
        let v, rest = take_piece l in
        pieces rest (list_of_vect (sort_vect le v) :: sorted) in
  match pieces l [] with
    [] -> []
  | first :: others -> fold_left (merge le) first others;;
