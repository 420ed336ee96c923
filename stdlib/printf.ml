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

(* Scans fmt and gives finish its whole text. At each conversion the scan
   stops and returns a function of the conversion's argument, which goes on
   with the scan; the text so far is a list of pieces, latest first, that no
   later application modifies, so a partial application can be completed
   any number of times. *)
let format_text fmt finish =
  let len = string_length fmt in
  let rec literal start i pieces =
    if i >= len then finish (concat (rev (sub_string fmt start (i - start) :: pieces)))
    else if fstring__nth_char fmt i = `%` then conversion i (sub_string fmt start (i - start) :: pieces)
    else literal start (i + 1) pieces
  and conversion percent pieces =
    (* The conversion's text is prefix, then the format's text from "from" to
       i; a * takes its number from an argument and writes it in. *)
    let rec scan prefix from i =
      if i >= len then bad_format fmt
      else match fstring__nth_char fmt i with
          `*` ->
            let before = prefix ^ sub_string fmt from (i - from) in
            repr (fun n -> scan (before ^ string_of_int n) (i + 1) (i + 1))
        | `-` | `0` | `+` | ` ` | `#` | `.` -> scan prefix from (i + 1)
        | c ->
            if c >= `0` && c <= `9` then scan prefix from (i + 1)
            else begin
              let piece = sub_string fmt from (i + 1 - from) in
              convert i (if prefix = "" then piece else prefix ^ piece)
            end
    and convert k spec =
      let next text = literal (k + 1) (k + 1) (text :: pieces) in
      match fstring__nth_char fmt k with
        `%` -> next "%"
      | `d` | `i` | `u` | `x` | `X` | `o` -> repr (fun n -> next (format_int spec n))
      | `f` | `e` | `E` | `g` | `G` -> repr (fun x -> next (format_float spec x))
      | `s` -> repr (fun s -> next (pad spec s))
      | `c` -> repr (fun c -> next (pad spec (make_string 1 c)))
      | `b` -> repr (fun b -> next (pad spec (string_of_bool b)))
      | _ -> bad_format fmt in
    scan "" percent (percent + 1) in
  literal 0 0 [];;

let fprintf channel fmt =
  magic (format_text fmt (fun text -> output_string channel text; repr ()));;

let printf fmt = fprintf std_out fmt;;

let eprintf fmt = fprintf std_err fmt;;

let sprintf fmt = magic (format_text fmt repr);;
