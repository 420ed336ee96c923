(* Concatenations, slices and decimal texts, which compile in line: string
   literals (whose lengths are known) and other strings on either side,
   empty pieces, fresh results, concatenations of concatenations; slices at both ends of a string and just
   beyond, negative and huge starts and lengths, constant and counted
   positions; the operations used as functions; and the order in which the
   operands are evaluated: right to left, each once, before the check. *)
let nl () = print_newline ();;
let attempt f = print_string (try f () with Invalid_argument s -> "<" ^ s ^ ">");;
let trace name x = print_string name; x;;

let s = "abcde";;
let e = "";;
print_string ("a\"b" ^ "|" ^ s ^ e ^ "|" ^ e); print_int (string_length ("a\"b" ^ "c")); nl ();;
print_int (string_length (e ^ "")); print_string " ";
let t = s ^ e in t.[0] <- `X`; print_string t; print_string " ";
let u = e ^ s in u.[1] <- `Y`; print_string u; print_string " "; print_string s; nl ();;
let long = make_string 1000 `a` ^ make_string 100 `b` in
print_int (string_length long); print_char long.[999]; print_char long.[1000]; nl ();;

(* Concatenations of concatenations make one string of all the pieces,
   up to a bound, past which the pieces are joined by more than one. *)
let abc = trace "a" "a" ^ (trace "b" s ^ trace "c" "c") in print_string (" " ^ abc); nl ();;
let abc = (trace "a" s ^ trace "b" "b") ^ trace "c" e in print_string (" " ^ abc); nl ();;
print_string ("1" ^ s ^ "2" ^ e ^ s ^ "3" ^ s ^ "4" ^ s ^ "5" ^ ("6" ^ s ^ "7") ^ s); nl ();;
let high = "\200" ^ s ^ "xy" ^ "" ^ "z" in
print_int (int_of_char high.[0]); print_string (sub_string high 1 8); print_string " ";
print_string ((((s ^ "<") ^ s) ^ ">") ^ ""); print_string (e ^ e ^ e); print_string (s ^ "/" ^ s ^ e ^ e);
nl ();;

let slices = [0, 0; 0, 5; 5, 0; 4, 1; 1, 3; -1, 1; 0, -1; 1, 5; 6, 0; max_int, 1; 1, max_int;
              min_int, 0];;
iter (fun (i, n) -> attempt (fun () -> "[" ^ sub_string s i n ^ "]"); print_string " ") slices; nl ();;

(* Constant positions and literals leave tests out; what is left still
   refuses. *)
print_string (sub_string "hello" 1 3); print_string (sub_string s 0 2);
attempt (fun () -> sub_string "hello" 3 3); attempt (fun () -> sub_string s 4 2);
attempt (fun () -> sub_string s (-1) 2); attempt (fun () -> sub_string "hello" 0 (-1)); nl ();;
attempt (fun () -> for i = 0 to 5 do print_string (sub_string s i 1) done; "ok");
attempt (fun () -> for i = 3 downto -1 do print_string (sub_string s i 2) done; "ok"); nl ();;

print_string (string_of_int 0 ^ " " ^ string_of_int (-5) ^ " " ^ string_of_int max_int ^ " "
              ^ string_of_int min_int); nl ();;

(* As functions: applied to some of their arguments, or passed on. *)
print_string (fold_left ( ^ ) "" ["x"; "y"; "z"]); print_string " ";
let pre = ( ^ ) "pre-" in print_string (pre "fix"); print_string " ";
let sub = sub_string s in print_string (sub 1 2 ^ sub 3 2); print_string " ";
print_string (concat (map string_of_int [1; 22; 333])); print_string " ";
attempt (fun () -> let sub = sub_string s 2 in sub 4); nl ();;

(* Order: the operands print their names as they are evaluated. *)
let _ = trace "a" "a" ^ trace "b" "b" in nl ();;
print_string (sub_string (trace "s" s) (trace "i" 1) (trace "n" 2)); nl ();;
attempt (fun () -> sub_string (trace "s" s) (trace "i" 9) (trace "n" 1)); nl ();;
print_string (string_of_int (trace "n" 42)); nl ();;
