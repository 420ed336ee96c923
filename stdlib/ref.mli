(* References: mutable cells. *)

type 'a ref = { mutable contents : 'a };;

external ref : 'a -> 'a ref = "%makeref";;
        (* a fresh cell holding the value *)
external ( ! ) : 'a ref -> 'a = "%field0";;
        (* the cell's contents *)
external ( := ) : 'a ref -> 'a -> unit = "%set_field0";;
        (* stores the value in the cell *)
external incr : int ref -> unit = "%incr";;
external decr : int ref -> unit = "%decr";;
