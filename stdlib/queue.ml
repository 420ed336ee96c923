(* Two lists: the front in order, the back reversed (the latest addition
   first). take moves the back to the front when the front is used up, so
   that every element is moved once. *)

type 'a t =
  { mutable front : 'a list;
    mutable back : 'a list;
    mutable size : int };;

let new () = { front = []; back = []; size = 0 };;

let add x q = q.back <- x :: q.back; q.size <- q.size + 1;;

let normalize q =
  match q.front with
    [] -> q.front <- rev q.back; q.back <- []
  | _ -> ();;

let take q =
  normalize q;
  match q.front with
    [] -> raise Empty
  | x :: rest -> q.front <- rest; q.size <- q.size - 1; x;;

let peek q =
  normalize q;
  match q.front with [] -> raise Empty | x :: _ -> x;;

let clear q = q.front <- []; q.back <- []; q.size <- 0;;

let length q = q.size;;

let iter f q = list__iter f q.front; list__iter f (rev q.back);;
