(* Checked accesses of strings and vectors: the positions at both ends and
   just beyond them (and the farthest integers), the exception each access
   raises, the accesses used as functions, and the order in which their
   operands are evaluated: right to left, each once, before the check. *)
let nl () = print_newline ();;
let attempt f = print_string (try f () with Invalid_argument s -> "<" ^ s ^ ">");;
let positions = [min_int; -1; 0; 4; 5; max_int];;
let row access = iter (fun i -> attempt (fun () -> access i); print_string " ") positions; nl ();;

let s = "abcde";;
let t = make_string 5 `.`;;
let v = [| 10; 20; 30; 40; 50 |];;
row (fun i -> make_string 1 s.[i]);;
row (fun i -> t.[i] <- `#`; "ok");;
print_string t; nl ();;
row (fun i -> string_of_int v.(i));;
row (fun i -> v.(i) <- 100 + i; "ok");;
iter_vect (fun x -> print_int x; print_string " ") v; nl ();;

(* Constant positions, and nothing at all to read. *)
print_char s.[0]; print_char s.[4];
attempt (fun () -> make_string 1 s.[5]);
attempt (fun () -> make_string 1 s.[-1]);
attempt (fun () -> make_string 1 "".[0]);
attempt (fun () -> string_of_int (make_vect 0 1).(0));
attempt (fun () -> (make_vect 0 1).(0) <- 2; "ok"); nl ();;

(* As functions: applied to some of their arguments, or passed on. *)
print_string (concat (map (fun c -> make_string 1 c) (map (nth_char s) [4; 2; 0]))); nl ();;
let set = set_nth_char t in set 2 `m`; print_string t; nl ();;
let item = vect_item in print_int (fold_left (fun sum i -> sum + item v i) 0 [1; 2; 3]); nl ();;
iter (vect_assign v 1) [7; 8]; print_int v.(1); nl ();;
attempt (fun () -> concat (map (fun c -> make_string 1 c) (map (nth_char s) [0; 5])));
attempt (fun () -> let put = vect_assign v in put 5 0; "ok");
attempt (fun () -> string_of_int (vect_item v (-1)));
attempt (fun () -> set_nth_char t 5 `z`; "ok"); nl ();;

(* Order: the operands print their names as they are evaluated. *)
let trace name x = print_string name; x;;
let _ = (trace "s" s).[trace "i" 1] in nl ();;
(trace "t" t).[trace "i" 1] <- trace "c" `o`; print_string t; nl ();;
let _ = (trace "v" v).(trace "i" 0) in nl ();;
(trace "v" v).(trace "i" 2) <- trace "x" 0; print_int v.(2); nl ();;
attempt (fun () -> make_string 1 (trace "s" s).[trace "i" 9]); nl ();;
attempt (fun () -> (trace "v" v).(trace "i" (-1)) <- trace "x" 0; "ok"); nl ();;

(* Positions that a for loop counts from a constant of 0 or more cannot be
   negative: still, the last one past the end raises, as does a loop from
   below 0. *)
attempt (fun () -> for i = 0 to 5 do print_char s.[i] done; "ok");
attempt (fun () -> for i = 5 downto 0 do v.(i) <- i done; "ok");
attempt (fun () -> for i = 0 to 4 do v.(i) <- v.(i) + i done; string_of_int v.(4));
attempt (fun () -> for i = 4 downto 0 do t.[i] <- s.[i] done; t);
attempt (fun () -> for i = -1 to 0 do print_int v.(i) done; "ok");
attempt (fun () -> for i = 1 downto -1 do print_char s.[i] done; "ok"); nl ();;
