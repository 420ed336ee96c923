(* Files: a line longer than a channel's buffer, positions, really_input at
   the end, marshalled values written and read back, and the errors of a
   missing file and of a functional value. *)

let long = make_string 10000 `x`;;
let ch = open_out "lines" in
  output_string ch long; output_char ch `\n`;
  output_string ch "hello\nworld";
  close_out ch;;
let ch = open_in "lines" in
  let first = input_line ch in
  print_endline (string_of_bool (first = long) ^ " " ^ string_of_int (string_length first));
  print_int (pos_in ch); print_char ` `; print_int (in_channel_length ch); print_newline ();
  seek_in ch 10007;
  print_endline (input_line ch);
  seek_in ch 10001;
  let s = make_string 3 `-` in
  really_input ch s 0 3;
  print_endline s;
  (try really_input ch (make_string 20 `-`) 0 20; print_endline "no exception"
   with End_of_file -> print_endline "really_input: End_of_file");
  close_in ch;;

(* A last line longer than the buffer and without its newline is still a
   line, whole, then End_of_file. *)
let ch = open_out "unended" in output_string ch (long ^ "ab"); close_out ch;;
let ch = open_in "unended" in
  let line = input_line ch in
  print_endline (string_of_bool (line = long ^ "ab") ^ " " ^ string_of_int (string_length line));
  (try let _ = input_line ch in print_endline "no exception"
   with End_of_file -> print_endline "input_line: End_of_file");
  close_in ch;;

type tree = Leaf | Node of tree * string * tree;;
let values = ([1; 2; 3], "str", (1.5, [| `a`; `b` |]), Node (Leaf, "x", Node (Leaf, "y", Leaf)));;
let ch = open_out_bin "values" in
  output_value ch values;
  output_value ch (-1073741824);
  close_out ch;;
let ch = open_in_bin "values" in
  let back = input_value ch in
  let n = input_value ch in
  close_in ch;
  print_endline (string_of_bool (back = values) ^ " " ^ string_of_int n);;

(try let _ = open_in "missing" in () with Sys_error message -> print_endline message);;
let ch = open_out "closure" in
  (try output_value ch (fun x -> x + 1)
   with Invalid_argument message -> print_endline message);
  close_out ch;;
