type ('a, 'b) t;;
value new : int -> ('a, 'b) t;;
value add : ('a, 'b) t -> 'a -> 'b -> unit;;
value find : ('a, 'b) t -> 'a -> 'b;;
