(* Mutable first-in first-out queues. *)

type 'a t;;
exception Empty;;
        (* raised by take and peek on an empty queue *)

value new : unit -> 'a t;;
        (* an empty queue *)
value add : 'a -> 'a t -> unit;;
        (* adds the element at the end *)
value take : 'a t -> 'a;;
        (* removes and returns the first element; Empty *)
value peek : 'a t -> 'a;;
        (* the first element, left in place; Empty *)
value clear : 'a t -> unit;;
        (* removes every element *)
value length : 'a t -> int;;
value iter : ('a -> unit) -> 'a t -> unit;;
        (* applies the function to the elements from the first on *)
