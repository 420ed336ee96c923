(* Bottom-up merge sort: the list is cut into its ascending runs, and
   neighbouring runs are merged until one is left. Merging takes from the
   left run on ties and runs stay in their order, so equal elements keep
   theirs. Everything is tail-recursive: long lists need no deep stack. *)

let merge le l1 l2 =
  let rec loop l1 l2 acc =
    match l1, l2 with
      [], l -> rev_append acc l
    | l, [] -> rev_append acc l
    | x :: r1, y :: r2 ->
        if le x y then loop r1 l2 (x :: acc) else loop l1 r2 (y :: acc) in
  loop l1 l2 [];;

(* The ascending runs of l, in order. *)
let runs le l =
  let rec cut run runs = function
      [] -> rev (rev run :: runs)
    | x :: rest ->
        match run with
          y :: _ when le y x -> cut (x :: run) runs rest
        | _ -> cut [x] (rev run :: runs) rest in
  match l with
    [] -> []
  | x :: rest -> cut [x] [] rest;;

let sort le l =
  let rec merge_pairs acc = function
      r1 :: r2 :: rest -> merge_pairs (merge le r1 r2 :: acc) rest
    | [r] -> rev (r :: acc)
    | [] -> rev acc in
  let rec loop = function
      [] -> []
    | [r] -> r
    | rs -> loop (merge_pairs [] rs) in
  loop (runs le l);;
