(* A channel is the address of its record, which the run-time keeps outside
   the heap; the collector does not follow it and nothing here inspects it. *)
type in_channel == int;;
type out_channel == int;;

let std_in = open_descriptor_in 0;;
let std_out = open_descriptor_out 1;;
let std_err = open_descriptor_out 2;;

let output_string channel s = output channel s 0 (string_length s);;

let print_string s = output_string std_out s;;
let print_char c = output_char std_out c;;
(* The integers are formatted as string_of_int does, without its call. *)
let print_int n = output_string std_out (format_int "%d" n);;
let print_float x = output_string std_out (string_of_float x);;
let print_endline s = output_string std_out s; output_char std_out `\n`;;
let print_newline () = output_char std_out `\n`; flush std_out;;

let prerr_string s = output_string std_err s;;
let prerr_char c = output_char std_err c;;
let prerr_int n = output_string std_err (format_int "%d" n);;
let prerr_float x = output_string std_err (string_of_float x);;
let prerr_endline s = output_string std_err s; output_char std_err `\n`; flush std_err;;
let prerr_newline () = output_char std_err `\n`; flush std_err;;

(* Files are created readable and writable by everyone the umask lets. *)
let creation_permissions = 0o666;;

let open_out_gen flags permissions name =
  open_descriptor_out (sys__open name flags permissions);;
let open_out name =
  open_out_gen [sys__O_WRONLY; sys__O_TRUNC; sys__O_CREAT; sys__O_TEXT]
    creation_permissions name;;
let open_out_bin name =
  open_out_gen [sys__O_WRONLY; sys__O_TRUNC; sys__O_CREAT; sys__O_BINARY]
    creation_permissions name;;

let open_in_gen flags permissions name =
  open_descriptor_in (sys__open name flags permissions);;
let open_in name = open_in_gen [sys__O_RDONLY; sys__O_TEXT] 0 name;;
let open_in_bin name = open_in_gen [sys__O_RDONLY; sys__O_BINARY] 0 name;;

(* Takes n bytes that input_scan_line found in the channel's buffer. *)
let take_buffered channel n =
  let s = fstring__create_string n in
  let _ = input channel s 0 n in
  s;;

(* A long line is taken in pieces, gathered in reverse order; pieces holds
   those taken so far. The functions are the module's own rather than local
   to input_line, so that a line read at once builds no closure. *)
let join_pieces = function
    [s] -> s
  | pieces -> concat (rev pieces);;

let rec scan_line channel pieces =
  let n = input_scan_line channel in
  if n > 0 then begin
    let s = take_buffered channel (n - 1) in
    let _ = input_char channel in
    if pieces = [] then s else join_pieces (s :: pieces)
  end else if n < 0 then
    scan_line channel (take_buffered channel (minus n) :: pieces)
  else if pieces = [] then raise End_of_file
  else join_pieces pieces;;

let input_line channel = scan_line channel [];;

let really_input channel s start len =
  if start < 0 || len < 0 || start > string_length s - len then invalid_arg "really_input";
  let rec read start len =
    if len > 0 then begin
      let n = input channel s start len in
      if n = 0 then raise End_of_file;
      read (start + n) (len - n)
    end in
  read start len;;

let read_line () = flush std_out; input_line std_in;;
let read_int () = int_of_string (read_line ());;
let read_float () = float_of_string (read_line ());;

(* A standard channel that cannot be flushed at the end (a full disk, a
   closed pipe) has lost output: the program then ends with status 2 rather
   than report success. *)
let exit status =
  let flushed channel = try flush channel; true with Sys_error _ -> false in
  let out_ok = flushed std_out in
  let err_ok = flushed std_err in
  sys__exit (if status = 0 && not (out_ok && err_ok) then 2 else status);;
