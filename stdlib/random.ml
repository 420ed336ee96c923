(* An additive lagged Fibonacci generator: x(n) = x(n-55) + x(n-24) modulo
   2^30, over a circular vector of the last 55 numbers. At position i the
   vector holds x(n-55); x(n-24) is 31 places further on. Every position
   taken is below 55, the vector's length, so it is read and written
   without range checks. *)

#open "fvect";;

let state = make_vect 55 0;;
let position = ref 0;;

let mask = 0x3FFFFFFF;;         (* 2^30 - 1 *)

let raw () =
  let i = !position in
  let x = (state.(i) + state.((i + 31) mod 55)) land mask in
  state.(i) <- x;
  position := (i + 1) mod 55;
  x;;

(* The vector is filled by a linear congruence from the seed; one odd number
   among the 55 gives the generator its full period. The first numbers are
   thrown away, since they still show the congruence. *)
let init seed =
  let s = ref seed in
  for i = 0 to 54 do
    s := (!s * 69069 + 1) land mask;
    state.(i) <- !s
  done;
  state.(0) <- state.(0) lor 1;
  position := 0;
  let rec discard n = if n > 0 then begin let _ = raw () in discard (n - 1) end in
  discard 550;;

init 0;;

(* Numbers of the top part of the range, where n does not fit a whole
   number of times, are drawn again, so that every result is as likely. *)
let rec int n =
  if n <= 0 then invalid_arg "random__int";
  let r = raw () in
  let v = r mod n in
  if r - v > mask - n + 1 then int n else v;;

(* 53 random bits, the precision of a float, so that the result stays below
   x. *)
let float x =
  let high = float_of_int (raw ()) and low = float_of_int (raw () lsr 7) in
  (high *. 8388608.0 +. low) /. 9007199254740992.0 *. x;;

let bool () = raw () land 0x20000000 <> 0;;
