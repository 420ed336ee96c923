(* File names, with "/" between the parts. *)

value current_dir_name : string;;
        (* "." *)
value concat : string -> string -> string;;
        (* concat dir name: the name in the directory, one "/" between *)
value is_absolute : string -> bool;;
        (* whether the name begins with "/" *)
value basename : string -> string;;
        (* the name without its directory: basename "a/b.ml" is "b.ml" *)
value dirname : string -> string;;
        (* the directory part: dirname "a/b.ml" is "a", of a name without
           "/" it is "." *)
value check_suffix : string -> string -> bool;;
        (* check_suffix name suff: whether the name ends with suff *)
value chop_suffix : string -> string -> string;;
        (* chop_suffix name suff: the name without suff;
           Invalid_argument "chop_suffix" when it does not end with it *)
