type 'a t = { mutable elements : 'a list };;   (* the top first *)

let new () = { elements = [] };;

let push x s = s.elements <- x :: s.elements;;

let pop s =
  match s.elements with
    [] -> raise Empty
  | x :: rest -> s.elements <- rest; x;;

let top s = match s.elements with [] -> raise Empty | x :: _ -> x;;

let clear s = s.elements <- [];;

let length s = list_length s.elements;;

let iter f s = list__iter f s.elements;;
