(* Mutable last-in first-out stacks. *)

type 'a t;;
exception Empty;;
        (* raised by pop and top on an empty stack *)

value new : unit -> 'a t;;
        (* an empty stack *)
value push : 'a -> 'a t -> unit;;
        (* puts the element on the top *)
value pop : 'a t -> 'a;;
        (* removes and returns the top element; Empty *)
value top : 'a t -> 'a;;
        (* the top element, left in place; Empty *)
value clear : 'a t -> unit;;
        (* removes every element *)
value length : 'a t -> int;;
value iter : ('a -> unit) -> 'a t -> unit;;
        (* applies the function to the elements from the top down *)
