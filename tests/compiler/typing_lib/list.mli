value map : ('a -> 'b) -> 'a list -> 'b list;;
value rev : 'a list -> 'a list;;
value ( @ ) : 'a list -> 'a list -> 'a list;;
value hd : 'a list -> 'a;;
value iter : ('a -> unit) -> 'a list -> unit;;
