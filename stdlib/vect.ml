(* The checks compare with the length on the side that cannot overflow:
   start > length - len rather than start + len > length. *)

external make : int -> 'a -> 'a vect = "%make_vect";;

let make_vect n x = if n < 0 then invalid_arg "make_vect" else make n x;;

let init_vect n f =
  if n < 0 then invalid_arg "init_vect";
  if n = 0 then [| |] else begin
    let v = make n (f 0) in
    for i = 1 to n - 1 do fvect__vect_assign v i (f i) done;
    v
  end;;

let make_matrix n m x =
  if n < 0 || m < 0 then invalid_arg "make_matrix";
  let rows = make n [| |] in
  for i = 0 to n - 1 do fvect__vect_assign rows i (make m x) done;
  rows;;

(* Copies len elements from src at s to dst at d, both ranges inside. *)
let copy src s dst d len =
  if src == dst && s < d then
    for i = len - 1 downto 0 do
      fvect__vect_assign dst (d + i) (fvect__vect_item src (s + i))
    done
  else
    for i = 0 to len - 1 do
      fvect__vect_assign dst (d + i) (fvect__vect_item src (s + i))
    done;;

let sub_vect v start len =
  if start < 0 || len < 0 || start > vect_length v - len then invalid_arg "sub_vect";
  if len = 0 then [| |] else begin
    let r = make len (fvect__vect_item v start) in
    copy v start r 0 len;
    r
  end;;

let concat_vect v1 v2 =
  let l1 = vect_length v1 and l2 = vect_length v2 in
  if l1 + l2 = 0 then [| |] else begin
    let r = make (l1 + l2) (if l1 > 0 then fvect__vect_item v1 0 else fvect__vect_item v2 0) in
    copy v1 0 r 0 l1;
    copy v2 0 r l1 l2;
    r
  end;;

let blit_vect src s dst d len =
  if len < 0 || s < 0 || s > vect_length src - len || d < 0 || d > vect_length dst - len
  then invalid_arg "blit_vect"
  else copy src s dst d len;;

let fill_vect v start len x =
  if start < 0 || len < 0 || start > vect_length v - len then invalid_arg "fill_vect"
  else for i = start to start + len - 1 do fvect__vect_assign v i x done;;

let map_vect f v =
  let n = vect_length v in
  if n = 0 then [| |] else begin
    let r = make n (f (fvect__vect_item v 0)) in
    for i = 1 to n - 1 do fvect__vect_assign r i (f (fvect__vect_item v i)) done;
    r
  end;;

let iter_vect f v =
  for i = 0 to vect_length v - 1 do f (fvect__vect_item v i) done;;

let list_of_vect v =
  let rec build i acc = if i < 0 then acc else build (i - 1) (fvect__vect_item v i :: acc) in
  build (vect_length v - 1) [];;

let vect_of_list = function
    [] -> [| |]
  | x :: _ as l ->
      let rec length n = function [] -> n | _ :: rest -> length (n + 1) rest in
      let v = make (length 0 l) x in
      let rec fill i = function
          [] -> ()
        | y :: rest -> fvect__vect_assign v i y; fill (i + 1) rest in
      fill 0 l;
      v;;
