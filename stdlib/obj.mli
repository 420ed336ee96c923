(* Untyped access to values. Nothing here is checked: misused, these
   functions break the type system and the memory's integrity. *)

type obj;;
        (* any value *)

external repr : 'a -> obj = "%identity";;
external magic : 'a -> 'b = "%identity";;
external is_block : obj -> bool = "obj_is_block";;
        (* false for an integer, true for a pointer *)
external obj_tag : obj -> int = "%tag_of";;
        (* the tag of a block *)
external obj_size : obj -> int = "%vect_length";;
        (* the number of fields (words) of a block *)
external obj_field : obj -> int -> obj = "%obj_field";;
        (* field n of a block *)
external set_obj_field : obj -> int -> obj -> unit = "%set_obj_field";;
external obj_block : int -> int -> obj = "obj_block";;
        (* obj_block tag size: a fresh block, its fields all 0 *)
