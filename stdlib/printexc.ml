#open "obj";;

(* The linker's table of the program's exception names, indexed by tag. *)
external exception_names : unit -> string vect = "%exception_names";;

(* An argument by its representation: the exception's declared types are
   not known here. *)
let argument_text v =
  if not (is_block v) then string_of_int (magic v)
  else match obj_tag v with
      253 -> "\"" ^ string_for_read (magic v) ^ "\""
    | 254 -> string_of_float (magic v)
    | _ -> "_";;

(* An exception is an atom or a block whose tag is the exception's, with one
   field per argument. *)
let to_string exn =
  let x = repr exn in
  let names = exception_names () in
  let tag = obj_tag x in
  let name = if tag < vect_length names then names.(tag) else "_" in
  let rec arguments i =
    if i >= obj_size x then []
    else argument_text (obj_field x i) :: arguments (i + 1) in
  match arguments 0 with
    [] -> name
  | [a] -> name ^ " " ^ a
  | a :: rest -> name ^ " (" ^ a ^ concat (map (fun b -> ", " ^ b) rest) ^ ")";;

let uncaught exn =
  (try flush std_out with Sys_error _ -> ());
  prerr_string "Uncaught exception: ";
  prerr_endline (to_string exn);
  io__exit 2;;

let f fn x = try fn x with exn -> uncaught exn;;
