(* Strings, vectors, records and references: literals, mutation, copies,
   large literals. *)
let show n = print_int n; print_newline ();;

(* a string literal is one value: its mutation is seen next time *)
let s () = "abc";;
let t = s () in set_nth_char t 0 `X`;;
print_endline (s ());;
let u = "abc" in print_endline u;;

let v = [| 1; 2; 3 |];;
v.(0) <- 10;;
show (v.(0) + v.(1) + v.(2));;
(* a vector literal is a new vector at each evaluation *)
let fresh () = [| 0 |];;
(fresh ()).(0) <- 5;;
show (fresh ()).(0);;
let w = make_vect 300 0;;
for i = 0 to 299 do w.(i) <- i done;;
show (w.(299) + vect_length w);;
let big = [| 0; 1; 2; 3; 4; 5; 6; 7; 8; 9; 10; 11; 12; 13; 14; 15; 16; 17; 18; 19; 20; 21; 22; 23; 24; 25; 26; 27; 28; 29; 30; 31; 32; 33; 34; 35; 36; 37; 38; 39; 40; 41; 42; 43; 44; 45; 46; 47; 48; 49; 50; 51; 52; 53; 54; 55; 56; 57; 58; 59; 60; 61; 62; 63; 64; 65; 66; 67; 68; 69; 70; 71; 72; 73; 74; 75; 76; 77; 78; 79; 80; 81; 82; 83; 84; 85; 86; 87; 88; 89; 90; 91; 92; 93; 94; 95; 96; 97; 98; 99; 100; 101; 102; 103; 104; 105; 106; 107; 108; 109; 110; 111; 112; 113; 114; 115; 116; 117; 118; 119; 120; 121; 122; 123; 124; 125; 126; 127; 128; 129; 130; 131; 132; 133; 134; 135; 136; 137; 138; 139; 140; 141; 142; 143; 144; 145; 146; 147; 148; 149; 150; 151; 152; 153; 154; 155; 156; 157; 158; 159; 160; 161; 162; 163; 164; 165; 166; 167; 168; 169; 170; 171; 172; 173; 174; 175; 176; 177; 178; 179; 180; 181; 182; 183; 184; 185; 186; 187; 188; 189; 190; 191; 192; 193; 194; 195; 196; 197; 198; 199; 200; 201; 202; 203; 204; 205; 206; 207; 208; 209; 210; 211; 212; 213; 214; 215; 216; 217; 218; 219; 220; 221; 222; 223; 224; 225; 226; 227; 228; 229; 230; 231; 232; 233; 234; 235; 236; 237; 238; 239; 240; 241; 242; 243; 244; 245; 246; 247; 248; 249 |];;
show (vect_length big);;
show (big.(0) + big.(100) + big.(249));;
show (vect_length [||]);;

type r = { a : int; b : string; mutable c : int };;
let r1 = { a = 1; b = "x"; c = 2 };;
let r2 = { r1 with b = "y" };;
r2.c <- 5;;
show r1.c; show r2.c; print_endline (r1.b ^ r2.b); show r2.a;;
let cell = ref 1;;
cell := !cell + 41;;
incr cell; decr cell; decr cell;;
show !cell;;

(* records and tuples of constants are constants: equal, and the same *)
let pair () = (1, "one");;
print_endline (if pair () == pair () then "shared" else "copied");;
let mutable_record () = { a = 1; b = "x"; c = 0 };;
print_endline (if mutable_record () == mutable_record () then "shared" else "copied");;

let floats = [1.5; -0.25; 1e2];;
print_float (fold_left ( +. ) 0.0 floats); print_newline ();;
print_float (float_of_int 7 /. 2.0); print_newline ();;
show (int_of_float 3.99 + int_of_float (-3.99));;
