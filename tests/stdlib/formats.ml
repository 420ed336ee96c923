(* Formatted output: every conversion with flags, widths, precisions and
   negative numbers; sprintf; a partial application completed twice. *)
#open "printf";;

printf "%d|%i|%5d|%-5d|%05d|%+d|% d|%6.3d|%-+6d|\n" 42 (-7) 42 42 (-42) 42 42 (-5) 5;;
printf "%x|%X|%o|%#x|%#o|%u|%x\n" 255 255 8 255 8 (-1) (-1);;
printf "%s|%10s|%-10s|%.2s|%5.1s|%s|\n" "abc" "abc" "abc" "abc" "abc" "";;
printf "%c|%3c|%-3c|\n" `x` `y` `z`;;
printf "%b|%6b|%-6b|\n" true false true;;
printf "%f|%.2f|%8.3f|%-8.1f|%+.1f|\n" 3.14159 2.5 (-1.0) 0.26 2.0;;
printf "%e|%.3e|%E|%g|%g|%g|%G\n" 1234.5 0.000123 1.5 0.0001 1e20 100.0 1e-10;;
printf "%*d|%-*s|%.*f|%*s|\n" 5 42 4 "ab" 2 3.14159 (-3) "c";;
printf "100%%|%d%s\n" (-5) "x";;
printf "plain\n";;
print_endline (sprintf "%d-%s-%c" 3 "a" `z`);;
print_endline (sprintf "no conversion");;
let f = printf "%d+%d\n" 1 in f 2; f 3;;
let g = sprintf "<%s>" in print_endline (g "a" ^ g "b");;
fprintf std_out "%s %d\n" "to std_out" 1;;
eprintf "%s %d\n" "to std_err" 2;;
