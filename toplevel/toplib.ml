(* The interactive toplevel: reads phrases ended by ;; from the standard
   input, has each compiled by the native compiler in a helper process
   (veskcomp -toplevel SESSION), loads its code and constants into the
   running program, runs it and prints its answers by their types. *)

#open "obj";;

external static_alloc : int -> obj = "static_alloc";;
external start_interp : obj -> int -> obj = "start_interp";;
external realloc_global : int -> unit = "realloc_global";;
(* Code memory has no header: its bytes are written without a check. *)
external code_set : obj -> int -> char -> unit = "%string_set";;
external runtime_global : int -> obj = "%global";;

(* How to print a value: the compiler's description of its type (the shapes
   refer to each other by their index in the phrase's table). *)
type shape =
    Sh_int | Sh_char | Sh_string | Sh_float | Sh_fun | Sh_abstr | Sh_exn
  | Sh_list of int
  | Sh_vect of int
  | Sh_tuple of int list
  | Sh_record of (string * int) list
  | Sh_variant of (string * int list) vect;;

type answer = {
  kind : int;          (* 0 value, 1 expression, 2 type, 3 exception, 4 primitive *)
  name : string;
  typ : string;
  slot : int;
  shape : int };;

(* The compiler's answer for one phrase, as it marshals it. *)
type result = {
  ok : int;                          (* 0: a diagnostic was printed *)
  code : string;                     (* ends in HALT *)
  global_count : int;
  constants : (int * obj) list;      (* slot, value *)
  new_slots : int list;
  new_tags : (int * string) list;
  next_tag : int;
  answers : answer list;
  shapes : shape vect;
  names_slot : int;                  (* the exception-name table *)
  first_global : int;                (* where its numbering started *)
  first_tag : int };;

type 'a option = None | Some of 'a;;

(* ---- options and the session ---- *)

let stdlib = ref "";;
let includes = ref ([] : string list);;
let opens = ref ([] : string list);;

let rec scan_options i =
  let argv = sys__command_line in
  if i < vect_length argv then begin
    let a = argv.(i) in
    let has_value = i + 1 < vect_length argv in
    if (a = "-stdlib") && has_value then (stdlib := argv.(i + 1); scan_options (i + 2))
    else if (a = "-I" || a = "-include") && has_value then
      (includes := argv.(i + 1) :: !includes; scan_options (i + 2))
    else if (a = "-O" || a = "-open") && has_value then
      (opens := argv.(i + 1) :: !opens; scan_options (i + 2))
    else if (a = "-lang") && has_value then scan_options (i + 2)
    else scan_options (i + 1)
  end;;

scan_options 1;;
if !stdlib = "" then
  (try stdlib := sys__getenv "VESKLIB" with Not_found ->
    prerr_string "Variable VESKLIB is undefined.\n"; exit 2);;

(* A file name that the compiler, in its own process, finds as we do. *)
let absolute name =
  if string_length name > 0 && nth_char name 0 = `/` then name
  else (try sys__getenv "PWD" ^ "/" ^ name with Not_found -> name);;

(* The executable whose third section says what phrases can use; a name
   without '/' was found through PATH, and the compiler looks for it there. *)
let program =
  let name = sys__command_line.(0) in
  if (try index_char name `/` >= 0 with Not_found -> false) then absolute name else name;;

let quote word =
  let n = string_length word in
  let rec parts i start =
    if i >= n then [sub_string word start (n - start)]
    else if nth_char word i = `'` then
      sub_string word start (i - start) :: "'\\''" :: parts (i + 1) (i + 1)
    else parts (i + 1) start in
  concat ("'" :: parts 0 0 @ ["'"]);;

(* The session and result files of one phrase: created exclusively, so that
   no one else's file is ever written or read in their place, and removed
   once the answer is read (a phrase may end the program). *)
let temporary_dir = try sys__getenv "TMPDIR" with Not_found -> "/tmp";;
let create_exclusive name =
  sys__close (sys__open name [sys__O_WRONLY; sys__O_CREAT; sys__O_EXCL] 0o600);;
let rec create_files n =
  let base = temporary_dir ^ "/vesktop" ^ string_of_int n in
  try
    create_exclusive (base ^ ".session");
    (try create_exclusive (base ^ ".result")
     with Sys_error _ as e -> sys__remove (base ^ ".session"); raise e);
    base
  with Sys_error _ ->
    if n >= 10000 then raise (Sys_error ("no free session file in " ^ temporary_dir))
    else create_files (n + 1);;

(* What the session holds: the accepted phrases and their numbering. *)
let slots = ref ([] : int list);;         (* newest first *)
let tags = ref ([] : int list);;          (* newest first *)
let chunks = ref ([] : string list);;     (* newest first *)
let loaded = ref ([] : string list);;     (* the objects of #load, newest first *)
let next_global = ref 0;;
let next_tag = ref 0;;

(* A phrase as the session holds it; `kind` is "chunk", or "failed" for a
   phrase whose code raised. *)
let chunk_text kind (name, line, column, text) =
  kind ^ " " ^ string_of_int line ^ " " ^ string_of_int column ^ " " ^
  string_of_int (string_length text) ^ " " ^ name ^ "\n" ^ text ^ "\n";;

let write_session session_file result_file request =
  let oc = open_out_bin session_file in
  let line key v = output_string oc (key ^ " " ^ v ^ "\n") in
  line "program" program;
  line "result" result_file;
  line "stdlib" !stdlib;
  iter (line "include") (rev !includes);
  iter (line "open") (rev !opens);
  iter (fun s -> line "slot" (string_of_int s)) (rev !slots);
  iter (fun t -> line "tag" (string_of_int t)) (rev !tags);
  line "next_global" (string_of_int !next_global);
  line "next_tag" (string_of_int !next_tag);
  iter (line "loaded") (rev !loaded);
  iter (output_string oc) (rev !chunks);
  output_string oc request;
  close_out oc;;

let compiler = !stdlib ^ "/bin/veskcomp";;

(* The compiler's answer, or None after its diagnostic. Its messages go to
   the toplevel's standard output, in their place among the answers. *)
let compile request =
  let failed message = print_string ("Cannot run the compiler: " ^ message ^ ".\n"); None in
  match (try Some (create_files 1) with Sys_error message -> failed message) with
    None -> None
  | Some files ->
      let session_file = files ^ ".session" and result_file = files ^ ".result" in
      let remove () =
        (try sys__remove session_file with Sys_error _ -> ());
        (try sys__remove result_file with Sys_error _ -> ()) in
      try
        write_session session_file result_file request;
        flush std_out;
        let status =
          sys__command (quote compiler ^ " -toplevel " ^ quote session_file ^ " 2>&1") in
        let answer =
          if status <> 0 then
            failed ("it ended with status " ^ string_of_int status)
          else begin
            let ic = open_in_bin result_file in
            let r = (input_value ic : result) in
            close_in ic;
            if r.ok = 0 then None else Some r
          end in
        remove ();
        answer
      with
        Sys_error message -> remove (); failed message
      | exn -> remove (); raise exn;;

(* ---- printing values ---- *)

let max_depth = 20;;
let max_elements = 100;;

let rec print_value shapes depth prec sh v =
  if depth > max_depth then print_string "..." else
  match shapes.(sh) with
    Sh_int ->
      let n = (magic v : int) in
      if n < 0 && prec >= 2 then print_string ("(" ^ string_of_int n ^ ")") else print_int n
  | Sh_char -> print_string ("`" ^ char__char_for_read (magic v : char) ^ "`")
  | Sh_string -> print_string ("\"" ^ string_for_read (magic v : string) ^ "\"")
  | Sh_float ->
      let f = (magic v : float) in
      if f < 0.0 && prec >= 2 then print_string ("(" ^ string_of_float f ^ ")")
      else print_string (string_of_float f)
  | Sh_fun -> print_string "<fun>"
  | Sh_abstr -> print_string "<abstr>"
  | Sh_exn -> print_string (printexc__to_string (magic v : exn))
  | Sh_list e ->
      print_string "[";
      let rec elements count l first =
        if is_block l && obj_size l = 2 then begin
          if not first then print_string "; ";
          if count >= max_elements then print_string "..." else begin
            print_value shapes (depth + 1) 1 e (obj_field l 0);
            elements (count + 1) (obj_field l 1) false
          end
        end in
      elements 0 v true;
      print_string "]"
  | Sh_vect e ->
      print_string "[|";
      let n = obj_size v in
      for i = 0 to n - 1 do
        if i > 0 then print_string "; ";
        if i < max_elements then print_value shapes (depth + 1) 1 e (obj_field v i)
        else if i = max_elements then print_string "..."
      done;
      print_string "|]"
  | Sh_tuple items ->
      if prec >= 1 then print_string "(";
      print_fields shapes depth v items;
      if prec >= 1 then print_string ")"
  | Sh_record labels ->
      print_string "{";
      let rec fields i l =
        match l with
          [] -> ()
        | (label, s) :: rest ->
            if i > 0 then print_string "; ";
            print_string (label ^ " = ");
            print_value shapes (depth + 1) 1 s (obj_field v i);
            fields (i + 1) rest in
      fields 0 labels;
      print_string "}"
  | Sh_variant cases ->
      let tag = obj_tag v in
      if tag >= vect_length cases then print_string "<abstr>" else
      let (name, args) = cases.(tag) in
      match args with
        [] -> print_string name
      | [s] ->
          if prec >= 2 then print_string "(";
          print_string (name ^ " ");
          print_value shapes (depth + 1) 2 s (obj_field v 0);
          if prec >= 2 then print_string ")"
      | _ ->
          if prec >= 2 then print_string "(";
          print_string (name ^ " (");
          print_fields shapes depth v args;
          print_string ")";
          if prec >= 2 then print_string ")"

(* The fields of a block, by their shapes, separated by commas. *)
and print_fields shapes depth v items =
  let rec fields i l =
    match l with
      [] -> ()
    | s :: rest ->
        if i > 0 then print_string ", ";
        print_value shapes (depth + 1) 1 s (obj_field v i);
        fields (i + 1) rest in
  fields 0 items;;

let print_answer shapes a =
  match a.kind with
    0 | 1 ->
      print_string (if a.kind = 0 then "value " ^ a.name ^ " : " else "- : ");
      print_string (a.typ ^ " = ");
      print_value shapes 0 0 a.shape (obj_field (runtime_global 0) a.slot);
      print_newline ()
  | 2 -> print_string ("type " ^ a.name ^ " defined.\n")
  | 3 -> print_string ("exception " ^ a.name ^ " defined.\n")
  | _ -> print_string ("value " ^ a.name ^ " : " ^ a.typ ^ " = <fun>\n");;

(* ---- loading and running a phrase ---- *)

(* The program's table of exception names, grown with the session's own. *)
let name_exceptions r =
  if r.new_tags <> [] then begin
    let table = runtime_global 0 in
    let old = (magic (obj_field table r.names_slot) : string vect) in
    let names = make_vect r.next_tag "" in
    blit_vect old 0 names 0 (vect_length old);
    iter (fun (tag, name) -> names.(tag) <- name) r.new_tags;
    set_obj_field table r.names_slot (repr names)
  end;;

let load_code code =
  let n = string_length code in
  let memory = static_alloc n in
  for i = 0 to n - 1 do code_set memory i (nth_char code i) done;
  memory;;

(* Puts a compiled answer into the program: grows the global table, stores
   the constants and the new exceptions' names; returns its code, loaded. *)
let install r =
  realloc_global r.global_count;
  let table = runtime_global 0 in
  iter (fun (slot, v) -> set_obj_field table slot v) r.constants;
  name_exceptions r;
  next_global := r.global_count;
  next_tag := r.next_tag;
  load_code r.code;;

let report exn =
  match exn with
    Break -> print_string "Interrupted.\n"
  | _ -> print_string ("Uncaught exception: " ^ printexc__to_string exn ^ "\n");;

(* Compiles, loads and runs one phrase; false when it failed (a diagnostic,
   an exception, an interruption). *)
let run_phrase phrase =
  match compile (chunk_text "chunk" phrase) with
    None -> false
  | Some r ->
      let memory = install r in
      match (try start_interp memory 0; None with exn -> Some exn) with
        None ->
          iter (fun s -> slots := s :: !slots) r.new_slots;
          iter (fun (t, _) -> tags := t :: !tags) r.new_tags;
          chunks := chunk_text "chunk" phrase :: !chunks;
          iter (print_answer r.shapes) r.answers;
          true
      | Some exn ->
          (* Its names are left undefined; its effect on types stays. *)
          chunks := chunk_text "failed" phrase :: !chunks;
          report exn;
          false;;

(* #load: links an object's units into the session and runs their
   initialisation; their names are known from then on, unless it raised. *)
let load_object file =
  let path = absolute file in
  match compile ("load " ^ path ^ "\n") with
    None -> false
  | Some r ->
      let memory = install r in
      try
        start_interp memory 0;
        loaded := (string_of_int r.first_global ^ " " ^ string_of_int r.first_tag ^ " " ^ path)
                  :: !loaded;
        true
      with exn -> report exn; false;;

(* ---- reading phrases ---- *)

(* A source of characters: the standard input or a file of #use. *)
type source = {
  input : in_channel;
  file : string;
  mutable line : int;
  mutable column : int;
  mutable peeked : int };;              (* a character read ahead, or -1 *)

let next src =
  let c =
    if src.peeked >= 0 then (let c = char_of_int src.peeked in src.peeked <- -1; c)
    else input_char src.input in
  if c = `\n` then (src.line <- src.line + 1; src.column <- 1)
  else src.column <- src.column + 1;
  c;;

let peek src =
  if src.peeked < 0 then src.peeked <- int_of_char (input_char src.input);
  char_of_int src.peeked;;

(* A growing buffer of bytes. *)
let buffer = ref (create_string 256);;
let length = ref 0;;
let add c =
  if !length >= string_length !buffer then begin
    let bigger = create_string (2 * !length) in
    blit_string !buffer 0 bigger 0 !length;
    buffer := bigger
  end;
  set_nth_char !buffer !length c;
  incr length;;

let blank c = c = ` ` || c = `\n` || c = `\t` || c = `\r` || c = `\012`;;

(* The next phrase: its text up to and including the ;; that ends it (out of
   strings, character literals and comments), with the line and column where
   it starts; at the end of the input, what is left (None when only blanks
   were). *)
let read_phrase src =
  length := 0;
  let rec skip () = if blank (peek src) then (next src; skip ()) in
  (try skip () with End_of_file -> ());
  let line = src.line and column = src.column in
  let take () = let c = next src in add c; c in
  let rec string () =
    match take () with
      `\\` -> take (); string ()
    | `"` -> ()
    | _ -> string () in
  let rec comment depth =
    match take () with
      `(` when peek src = `*` -> take (); comment (depth + 1)
    | `*` when peek src = `)` -> take (); if depth > 1 then comment (depth - 1)
    | `"` -> string (); comment depth
    | _ -> comment depth in
  let rec character () =
    match take () with
      `\\` -> take (); character ()
    | `\`` -> ()
    | _ -> character () in
  let rec phrase () =
    match take () with
      `"` -> string (); phrase ()
    | `\`` -> character (); phrase ()
    | `(` when peek src = `*` -> take (); comment 1; phrase ()
    | `;` when peek src = `;` -> take (); ()
    | _ -> phrase () in
  (try phrase () with End_of_file -> ());
  if !length = 0 then None
  else Some (line, column, sub_string !buffer 0 !length);;

(* A directive (#name "argument";;), else None. #open and #close are phrases
   of the language: the compiler reads them. *)
let directive text =
  let n = string_length text in
  if n = 0 || nth_char text 0 <> `#` then None else begin
    let i = ref 1 in
    while !i < n && (let c = nth_char text !i in c >= `a` && c <= `z`) do incr i done;
    let name = sub_string text 1 (!i - 1) in
    if name = "open" || name = "close" then None else begin
      let argument =
        try
          let first = index_char text `"` in
          let last = rindex_char text `"` in
          sub_string text (first + 1) (last - first - 1)
        with Not_found | Invalid_argument _ -> "" in
      Some (name, argument)
    end
  end;;

let interactive = sys__command "test -t 0" = 0;;
set_obj_field (runtime_global 0) 16 (repr true);;

(* Runs the phrases of a source; with `stop`, the first that fails ends it. *)
let rec run_source src prompt stop =
  if prompt then (print_string "# "; flush std_out);
  match read_phrase src with
    None -> ()
  | Some (line, column, text) ->
      let ok =
        match directive text with
          Some ("quit", _) -> exit 0
        | Some ("use", file) -> use_file file
        | Some ("load", file) -> load_object file
        | Some (name, _) -> print_string ("Unknown directive " ^ name ^ ".\n"); false
        | None -> run_phrase (src.file, line, column, text) in
      if ok || not stop then run_source src prompt stop

and use_file file =
  try
    let ic = open_in file in
    let src = { input = ic; file = file; line = 1; column = 1; peeked = -1 } in
    run_source src false true;
    close_in ic;
    true
  with Sys_error message -> print_string ("Cannot read " ^ message ^ ".\n"); false;;

let stdin = { input = std_in; file = "(input)"; line = 1; column = 1; peeked = -1 };;

let rec session () =
  try run_source stdin interactive false
  with Break -> print_string "Interrupted.\n"; stdin.peeked <- -1; session ();;

sys__catch_break true;;
session ();;
if interactive then print_newline ();;
