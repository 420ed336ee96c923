let create_string n =
  if n < 0 then invalid_arg "create_string" else fstring__create_string n;;

let make_string n c =
  if n < 0 then invalid_arg "make_string";
  let s = fstring__create_string n in
  fill_string s 0 n c;
  s;;

let concat strings =
  let rec total n = function [] -> n | s :: rest -> total (n + string_length s) rest in
  let s = fstring__create_string (total 0 strings) in
  let rec copy pos = function
      [] -> ()
    | piece :: rest ->
        let l = string_length piece in
        blit_string piece 0 s pos l;
        copy (pos + l) rest in
  copy 0 strings;
  s;;

let index_char s c =
  let n = string_length s in
  let rec search i =
    if i >= n then raise Not_found
    else if fstring__nth_char s i = c then i
    else search (i + 1) in
  search 0;;

let rindex_char s c =
  let rec search i =
    if i < 0 then raise Not_found
    else if fstring__nth_char s i = c then i
    else search (i - 1) in
  search (string_length s - 1);;

let string_for_read s =
  let escaped c = if c = `"` then "\\\"" else if c = `\`` then "`" else char_for_read c in
  let rec pieces i acc =
    if i < 0 then acc else pieces (i - 1) (escaped (fstring__nth_char s i) :: acc) in
  concat (pieces (string_length s - 1) []);;
