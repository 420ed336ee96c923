#open "obj";;

(* At run time a format is its text. *)
type ('a, 'b, 'c) format == string;;

(* A conversion's text ("spec" below): "%", the flags, the width and the
   precision (a * takes its number from an argument), then the letter.
   Those of integers and floats go to the run-time's formatting; strings,
   characters and booleans are padded here. Every byte of a format or a
   conversion's text is read after a test of its position against the
   length, so the reads are unchecked. *)

let bad_format fmt = invalid_arg ("printf: bad format " ^ fmt);;

(* The number written at position i of spec, and the position after it. *)
let read_number spec i =
  let rec read n i =
    if i < string_length spec && fstring__nth_char spec i >= `0` && fstring__nth_char spec i <= `9`
    then read (10 * n + int_of_char (fstring__nth_char spec i) - 48) (i + 1)
    else n, i in
  read 0 i;;

(* s as a %s conversion of that text writes it: cut to the precision, then
   padded with spaces to the width, on the left unless the flag - is
   given. A text of two bytes ("%s" and the like) has neither, and leaves
   s as it is. *)
let pad spec s =
  if string_length spec = 2 then s else begin
    let last = string_length spec - 1 in
    let rec flags i left =
      if i < last && (match fstring__nth_char spec i with
                        `-` | `0` | `+` | ` ` | `#` -> true
                      | _ -> false)
      then flags (i + 1) (left || fstring__nth_char spec i = `-`)
      else i, left in
    let i, left = flags 1 false in
    let width, i = read_number spec i in
    let s =
      if i < last && fstring__nth_char spec i = `.` then begin
        let precision, _ = read_number spec (i + 1) in
        if precision < string_length s then sub_string s 0 precision else s
      end else s in
    let l = string_length s in
    if l >= width then s
    else if left then s ^ make_string (width - l) ` `
    else make_string (width - l) ` ` ^ s
  end;;

(* A piece of a format's text: a conversion's text, or the bytes of the
   format from a position, as many as the length says. *)
type piece = Text of string | Slice of int * int;;

(* The pieces, latest first, of the text of fmt joined in a fresh string,
   filled from its end. *)
let join fmt pieces =
  let n =
    let rec total n = function
        [] -> n
      | Text s :: rest -> total (n + string_length s) rest
      | Slice (_, len) :: rest -> total (n + len) rest in
    total 0 pieces in
  let text = fstring__create_string n in
  let rec copy stop = function
      [] -> text
    | Text s :: rest ->
        let len = string_length s in
        blit_string s 0 text (stop - len) len;
        copy (stop - len) rest
    | Slice (start, len) :: rest ->
        blit_string fmt start text (stop - len) len;
        copy (stop - len) rest in
  copy n pieces;;

(* Scans fmt and gives finish its whole text. At each conversion the scan
   stops and returns a function of the conversion's argument, which goes on
   with the scan; the text so far is a list of pieces, latest first, that no
   later application modifies, so a partial application can be completed
   any number of times. The bytes between two conversions, and those of a
   conversion's flags and numbers, are scanned by loops of their own (no
   call for each byte); only a run of bytes that is not empty becomes a
   piece, copied from fmt when the text is joined. *)
let format_text fmt finish =
  let len = string_length fmt in
  (* The text from start, which is not inside a conversion. *)
  let rec literal start pieces =
    let i =
      let rec stop i = if i < len && fstring__nth_char fmt i <> `%` then stop (i + 1) else i in
      stop start in
    let pieces = if i = start then pieces else Slice (start, i - start) :: pieces in
    if i >= len then finish (join fmt pieces) else conversion i pieces
  and conversion percent pieces =
    (* The conversion's text is prefix, then the format's text from "from"
       to the letter, found from i on; a * takes its number from an
       argument and writes it in. *)
    let rec scan prefix from i =
      let i =
        let rec skip i =
          if i < len && (match fstring__nth_char fmt i with
                           `-` | `+` | ` ` | `#` | `.` -> true
                         | c -> c >= `0` && c <= `9`)
          then skip (i + 1) else i in
        skip i in
      if i >= len then bad_format fmt
      else if fstring__nth_char fmt i = `*` then begin
        let before = prefix ^ sub_string fmt from (i - from) in
        repr (fun n -> scan (before ^ string_of_int n) (i + 1) (i + 1))
      end else begin
        let piece = sub_string fmt from (i + 1 - from) in
        convert i (if prefix = "" then piece else prefix ^ piece)
      end
    and convert k spec =
      let next text = literal (k + 1) (Text text :: pieces) in
      match fstring__nth_char fmt k with
        `%` -> next "%"
      | `d` | `i` | `u` | `x` | `X` | `o` -> repr (fun n -> next (format_int spec n))
      | `f` | `e` | `E` | `g` | `G` -> repr (fun x -> next (format_float spec x))
      | `s` -> repr (fun s -> next (pad spec s))
      | `c` -> repr (fun c -> next (pad spec (make_string 1 c)))
      | `b` -> repr (fun b -> next (pad spec (string_of_bool b)))
      | _ -> bad_format fmt in
    scan "" percent (percent + 1) in
  literal 0 [];;

let fprintf channel fmt =
  magic (format_text fmt (fun text -> output_string channel text; repr ()));;

let printf fmt = fprintf std_out fmt;;

let eprintf fmt = fprintf std_err fmt;;

let sprintf fmt = magic (format_text fmt repr);;
