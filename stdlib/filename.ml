let current_dir_name = ".";;

let concat dir name =
  let l = string_length dir in
  if l = 0 || nth_char dir (l - 1) = `/` then dir ^ name else dir ^ "/" ^ name;;

let is_absolute name = string_length name > 0 && nth_char name 0 = `/`;;

let basename name =
  try
    let i = rindex_char name `/` in
    sub_string name (i + 1) (string_length name - i - 1)
  with Not_found -> name;;

(* The part before the last "/", without the slashes that end it; "/" when
   that leaves nothing of an absolute name. *)
let dirname name =
  try
    let rec strip i = if i > 0 && nth_char name (i - 1) = `/` then strip (i - 1) else i in
    let i = strip (rindex_char name `/`) in
    if i = 0 then "/" else sub_string name 0 i
  with Not_found -> current_dir_name;;

let check_suffix name suffix =
  let ln = string_length name and ls = string_length suffix in
  ln >= ls && sub_string name (ln - ls) ls = suffix;;

let chop_suffix name suffix =
  if check_suffix name suffix
  then sub_string name 0 (string_length name - string_length suffix)
  else invalid_arg "chop_suffix";;
