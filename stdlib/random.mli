(* Pseudo-random numbers: an additive generator of 30-bit numbers, the same
   sequence for the same seed. *)

value init : int -> unit;;
        (* restarts the sequence from the seed *)
value int : int -> int;;
        (* int n: a number from 0 to n-1; Invalid_argument "random__int"
           unless 0 < n *)
value float : float -> float;;
        (* float x: a number from 0 to x, x excluded (x positive) *)
value bool : unit -> bool;;
