#!/usr/bin/env python3
"""Writes a large Vesk program for timing the compiler's front end:
   gen_front_end_program.py [lines] > program.ml   (default 20000 lines)

The program is made of blocks of about 40 lines, each a record type, a
variant type, and functions over them with matches, guards, lets,
conditionals, loops, list and vector literals and string operations, so that
every part of the parser and (later) the type checker has work. Each block's
names carry its number, so blocks do not shadow each other; block n uses
`prev{n}`, which block n-1 defines, so the program is one connected module."""
import sys

BLOCK = '''(* block {n} *)
type shape{n} = Circle{n} of float | Rect{n} of float * float | Empty{n};;
type stats{n} = {{ mutable count{n} : int; total{n} : float; name{n} : string }};;
exception Bad{n} of string * int;;

let area{n} s =
  match s with
  | Circle{n} r -> 3.14159 *. r *. r
  | Rect{n} (w, h) when w > 0.0 && h > 0.0 -> w *. h
  | Rect{n} (_, _) -> 0.0
  | Empty{n} -> 0.0;;

let rec sum_areas{n} shapes acc =
  match shapes with
  | [] -> acc
  | s :: rest -> sum_areas{n} rest (acc +. area{n} s);;

let make_stats{n} shapes =
  let st = {{ count{n} = 0; total{n} = sum_areas{n} shapes 0.0; name{n} = "block{n}" }} in
  iter (fun _ -> st.count{n} <- st.count{n} + 1) shapes;
  st;;

let classify{n} x =
  if x < 0 then "negative"
  else if x = 0 then "zero"
  else if x mod 2 = 0 then "even" ^ string_of_int x
  else "odd";;

let table{n} = [| 1; 2; 3; 5; 8; 13; 21; {n} |];;

let count_up{n} limit =
  let total = ref 0 in
  for i = 0 to limit - 1 do
    total := !total + table{n}.(i mod 8)
  done;
  while !total > 1000 do total := !total / 2 done;
  !total + prev{n} 1;;

let check{n} v =
  try
    if v > {n} then raise (Bad{n} ("too big", v)) else [v; v + 1; v * 2]
  with Bad{n} (_, k) -> [k];;

let prev{m} x = count_up{n} (x + 1) + list_length (check{n} x);;
'''

HEADER = '''(* A generated program for timing the front end. *)
let list_length l = let rec go n = function [] -> n | _ :: t -> go (n + 1) t in go 0 l;;
let prev0 x = x;;
'''


def main():
    lines = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    out = [HEADER]
    written = HEADER.count('\n')
    n = 0
    while written < lines:
        block = BLOCK.format(n=n, m=n + 1)
        out.append(block)
        written += block.count('\n')
        n += 1
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main()
