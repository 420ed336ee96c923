(* AVL trees whose subtrees' heights may differ by 2: rebalancing after an
   addition or a removal is at most two rotations at each level. *)

let height = function Empty -> 0 | Node (_, _, _, h) -> h;;

(* A node over two subtrees whose heights differ by at most 2. *)
let create l x r =
  let hl = height l and hr = height r in
  Node (l, x, r, if hl >= hr then hl + 1 else hr + 1);;

(* A node over two subtrees whose heights differ by at most 3, rebalanced. *)
let balance l x r =
  let hl = height l and hr = height r in
  if hl > hr + 2 then begin
    match l with
      Node (ll, lx, lr, _) ->
        if height ll >= height lr then create ll lx (create lr x r)
        else begin
          match lr with
            Node (lrl, lrx, lrr, _) -> create (create ll lx lrl) lrx (create lrr x r)
          | Empty -> invalid_arg "baltree__balance"
        end
    | Empty -> invalid_arg "baltree__balance"
  end else if hr > hl + 2 then begin
    match r with
      Node (rl, rx, rr, _) ->
        if height rr >= height rl then create (create l x rl) rx rr
        else begin
          match rl with
            Node (rll, rlx, rlr, _) -> create (create l x rll) rlx (create rlr rx rr)
          | Empty -> invalid_arg "baltree__balance"
        end
    | Empty -> invalid_arg "baltree__balance"
  end else create l x r;;

let rec add cmp x = function
    Empty -> Node (Empty, x, Empty, 1)
  | Node (l, v, r, h) ->
      let c = cmp v in
      if c = 0 then Node (l, x, r, h)
      else if c < 0 then balance (add cmp x l) v r
      else balance l v (add cmp x r);;

(* The searches descend in a local loop rather than through calls of
   their global. *)
let mem cmp t =
  let rec descend = function
      Empty -> false
    | Node (l, v, r, _) ->
        let c = cmp v in
        c = 0 || descend (if c < 0 then l else r) in
  descend t;;

let find cmp t =
  let rec descend = function
      Empty -> raise Not_found
    | Node (l, v, r, _) ->
        let c = cmp v in
        if c = 0 then v else descend (if c < 0 then l else r) in
  descend t;;

let min_elt t =
  let rec descend = function
      Empty -> raise Not_found
    | Node (Empty, v, _, _) -> v
    | Node (l, _, _, _) -> descend l in
  descend t;;

let rec remove_min = function
    Empty -> Empty
  | Node (Empty, _, r, _) -> r
  | Node (l, v, r, _) -> balance (remove_min l) v r;;

(* The elements of two trees whose heights differ by at most 2, those of the
   first below those of the second. *)
let merge t1 t2 =
  match t1, t2 with
    Empty, t -> t
  | t, Empty -> t
  | _ -> balance t1 (min_elt t2) (remove_min t2);;

let rec remove cmp = function
    Empty -> Empty
  | Node (l, v, r, _) ->
      let c = cmp v in
      if c = 0 then merge l r
      else if c < 0 then balance (remove cmp l) v r
      else balance l v (remove cmp r);;

let rec iter f = function
    Empty -> ()
  | Node (l, v, r, _) -> iter f l; f v; iter f r;;

let rec fold f t acc =
  match t with
    Empty -> acc
  | Node (l, v, r, _) -> fold f r (f v (fold f l acc));;

let rec cardinal = function
    Empty -> 0
  | Node (l, _, r, _) -> cardinal l + 1 + cardinal r;;

let elements t =
  let rec onto t acc =
    match t with
      Empty -> acc
    | Node (l, v, r, _) -> onto l (v :: onto r acc) in
  onto t [];;
