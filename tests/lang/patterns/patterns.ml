(* Nested patterns, alternatives, guards, constants of every kind, records,
   aliases, tuples of matched values, curried patterns, exceptions. *)
let show s = print_string s; print_newline ();;

type color = Red | Green | Blue | Rgb of int * int * int | Named of string;;
let name c = match c with
    Red -> "red" | Green -> "green" | Blue -> "blue"
  | Rgb (0, 0, 0) -> "black"
  | Rgb (r, g, b) when r = g && g = b -> "grey " ^ string_of_int r
  | Rgb (255, _, _) | Rgb (_, 255, _) -> "bright"
  | Rgb (r, _, _) as c2 ->
      (match c2 with Rgb (_, _, b) -> "rgb " ^ string_of_int (r + b) | _ -> "?")
  | Named ("" | "none") -> "unnamed"
  | Named s -> s;;
iter (fun c -> show (name c))
  [Red; Green; Blue; Rgb (0, 0, 0); Rgb (7, 7, 7); Rgb (1, 255, 3); Rgb (255, 0, 0);
   Rgb (1, 2, 3); Named ""; Named "none"; Named "teal"];;

let kind_of_char c = match c with
    `a` | `e` | `i` | `o` | `u` -> "vowel" | `0` | `1` -> "bit" | `\n` -> "newline"
  | _ -> "other";;
iter (fun c -> show (kind_of_char c)) [`e`; `1`; `\n`; `z`];;
let num n = match n with
    0 -> "zero" | 1 -> "one" | -1 -> "minus one" | 1000000 -> "million"
  | 2 | 3 | 4 -> "few" | _ -> "many";;
iter (fun n -> show (num n)) [0; 1; -1; 1000000; 3; 5; max_int; min_int];;
let day d = match d with
    0 -> "sun" | 1 -> "mon" | 2 -> "tue" | 3 -> "wed" | 4 -> "thu" | 5 -> "fri" | 6 -> "sat"
  | _ -> "?";;
show (day 0 ^ day 3 ^ day 6 ^ day 7 ^ day (-1));;
let greet s = match s with "hello" -> 1 | "world" -> 2 | "" -> 3 | _ -> 4;;
show (string_of_int (greet "hello" * 1000 + greet "world" * 100 + greet "" * 10 + greet "hell"));;
let fl x = match x with 0.0 -> "zero" | 1.5 -> "one and a half" | _ -> "other";;
show (fl 0.0); show (fl 1.5); show (fl 2.0);;
let b2s b = match b with true -> "T" | false -> "F";;
show (b2s true ^ b2s false);;

type point = { x : int; y : int; mutable tag : string };;
let describe p = match p with
    { x = 0; y = 0 } -> "origin"
  | { x = 0 } | { y = 0 } -> "on an axis"
  | { tag = "" } as q -> "untagged " ^ string_of_int (q.x + q.y)
  | { tag = t } -> t;;
show (describe { x = 0; y = 0; tag = "a" });
show (describe { x = 0; y = 5; tag = "" });
show (describe { x = 2; y = 3; tag = "" });
show (describe { x = 2; y = 3; tag = "b" });;

let rec pairs l = match l with
    [] -> "."
  | [x] -> string_of_int x ^ "."
  | x :: y :: rest when x < y -> "<" ^ pairs (y :: rest)
  | _ :: (_ :: _ as rest) -> ">" ^ pairs rest;;
show (pairs [1; 2; 2; 1]);;

let rec zip l1 l2 = match l1, l2 with
    [], _ | _, [] -> []
  | x :: r1, y :: r2 -> (x, y) :: zip r1 r2;;
let rec sum_pairs l = match l with [] -> 0 | (a, b) :: r -> a * b + sum_pairs r;;
show (string_of_int (sum_pairs (zip [1; 2; 3] [4; 5])));;
let rec merge a b = match (a, b) with
    ([], l) -> l
  | (l, []) -> l
  | (x :: ra, y :: rb) -> if x <= y then x :: merge ra b else y :: merge a rb;;
show (concat (map string_of_int (merge [1; 4; 6] [2; 3; 7; 8])));;
let order a b = match (a, b) with
    (x, y) when x > y -> "gt"
  | (x, y) when x = y -> "eq"
  | _ -> "lt";;
show (order 1 2 ^ order 2 2 ^ order 3 2);;

let both = fun (a, b) (c, d) -> a + b + c + d;;
show (string_of_int (both (1, 2) (3, 4)));;
let zeros = function (0, _) -> "first zero" | (_, 0) -> "second zero" | _ -> "neither";;
show (zeros (0, 1)); show (zeros (1, 0)); show (zeros (1, 1));;
let rec last = function [] -> 0 | [x] -> x | _ :: rest -> last rest;;
show (string_of_int (last [5; 6; 7]));;

exception E of int;;
let catch n = try raise (E n) with E 0 -> "zero" | E n when n > 0 -> "positive" | E _ -> "negative";;
show (catch 0); show (catch 5); show (catch (-5));;

let (q, r) = (17 / 5, 17 mod 5);;
show (string_of_int (q * 10 + r));;
let first_two l = let a :: b :: _ = l in a + b;;
show (string_of_int (first_two [3; 4; 5]));;
