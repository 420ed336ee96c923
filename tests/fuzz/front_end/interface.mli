type 'a t;;
type ('a, 'b) pair = P of ('a * 'b) | F of int -> int;;
value create : int -> 'a t and ( ! ) : 'a ref -> 'a;;
exception Empty;;
external length : 'a t -> int = "vect_length";;
