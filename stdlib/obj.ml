(* Every value of the interface is a primitive, which passes an obj through
   without looking at it; the representation type given here is never
   inspected. *)

type obj == int;;
