(* The launcher of the library directory's native programs. The drivers run
   `veskrun $VESKLIB/NAME ARGS...` for the compiler, the linker and the
   toplevel tools, so each NAME there is this program, installed once under
   every name. It runs DIR/bin/NAME ARGS..., where DIR/NAME is its own path
   (argument 0), through the shell, and ends with the native program's exit
   status, or 128 + the signal's number when a signal killed it. *)

(* The word between single quotes, for /bin/sh: nothing is special there
   but the quote itself, which becomes '\'' (close, escaped quote, open). *)
let quote word =
  let rec pieces i tail =
    if i < 0 then "'" :: tail
    else
      let c = nth_char word i in
      pieces (i - 1) ((if c = `'` then "'\\''" else make_string 1 c) :: tail) in
  concat (pieces (string_length word - 1) ["'"]);;

(* DIR/NAME becomes DIR/bin/NAME; a bare NAME becomes bin/NAME. *)
let native_program path =
  let name_start = (try rindex_char path `/` with Not_found -> -1) + 1 in
  sub_string path 0 name_start ^ "bin/"
    ^ sub_string path name_start (string_length path - name_start);;

let command =
  match list_of_vect sys__command_line with
    [] -> failwith "the launcher has no argument 0"
  | self :: arguments ->
      concat (map (fun word -> quote word ^ " ") (native_program self :: arguments));;

sys__exit (sys__command command);;
