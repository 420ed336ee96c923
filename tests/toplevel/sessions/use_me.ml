(* Read by the session use.in. *)
let double x = 2 * x;;
let four = double 2;;
exception Found of string
