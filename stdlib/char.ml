let char_of_int n =
  if n < 0 || n > 255 then invalid_arg "char_of_int" else fchar__char_of_int n;;

(* Built with the unchecked string primitives, so that char does not depend
   on string (string_for_read is built on char_for_read). *)
let char_for_read c =
  match c with
    `\\` -> "\\\\"
  | `\`` -> "\\`"
  | `\n` -> "\\n"
  | `\t` -> "\\t"
  | `\b` -> "\\b"
  | `\r` -> "\\r"
  | _ ->
      if is_printable c then begin
        let s = fstring__create_string 1 in
        fstring__set_nth_char s 0 c;
        s
      end else begin
        let n = int_of_char c in
        let s = fstring__create_string 4 in
        let digit d = fchar__char_of_int (48 + d) in
        fstring__set_nth_char s 0 `\\`;
        fstring__set_nth_char s 1 (digit (n / 100));
        fstring__set_nth_char s 2 (digit (n / 10 mod 10));
        fstring__set_nth_char s 3 (digit (n mod 10));
        s
      end;;
