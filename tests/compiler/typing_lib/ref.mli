type 'a ref = { mutable contents : 'a };;
external ref : 'a -> 'a ref = "%makeref";;
external ( ! ) : 'a ref -> 'a = "%field0";;
external ( := ) : 'a ref -> 'a -> unit = "%set_field0";;
external incr : int ref -> unit = "%incr";;
