(* Formatted output. A format is a string literal where a format is
   expected; the compiler types it from its conversions:
     %d %i  an integer in decimal     %u  the same, unsigned
     %x %X  in hexadecimal            %o  in octal
     %s     a string                  %c  a character
     %b     a bool: true or false     %f %e %E %g %G  a float, as C writes it
     %%     a percent sign
   Each conversion takes the flags - (to the left), 0 (pad with zeros),
   + (a sign always), a space (a space for the sign of a positive number)
   and # (the alternative form), then a width and a precision .n (for %s
   the largest number of bytes written). The text is written (or returned)
   whole when the last argument is given: a partial application writes
   nothing, and each complete application of it writes the whole text. *)

type ('a, 'b, 'c) format;;

value fprintf : io__out_channel -> ('a, io__out_channel, unit) format -> 'a;;
        (* writes on the channel *)
value printf : ('a, io__out_channel, unit) format -> 'a;;
        (* writes on std_out *)
value eprintf : ('a, io__out_channel, unit) format -> 'a;;
        (* writes on std_err *)
value sprintf : ('a, unit, string) format -> 'a;;
        (* returns the text *)
