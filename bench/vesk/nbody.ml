(* Five bodies (the sun and the four giant planets, momentum already
   balanced) moved 200,000 steps of 0.01; the energy printed before and
   after, the floating-point operations in the order of the C version
   (bench/nbody.vs by hand, whose vector accesses are unchecked). *)
#open "fvect";;
type body =
  { mutable x : float; mutable y : float; mutable z : float;
    mutable vx : float; mutable vy : float; mutable vz : float;
    mass : float };;

let bodies = [|
  { x = 0.0; y = 0.0; z = 0.0;
    vx = -0.00038766340719874267; vy = -0.0032753590371765707; vz = 2.3935734080003e-05;
    mass = 39.47841760435743 };
  { x = 4.841431442464721; y = -1.1603200440274284; z = -0.10362204447112311;
    vx = 0.606326392995832; vy = 2.81198684491626; vz = -0.02521836165988763;
    mass = 0.03769367487038949 };
  { x = 8.34336671824458; y = 4.124798564124305; z = -0.4035234171143214;
    vx = -1.0107743461787924; vy = 1.8256623712304119; vz = 0.008415761376584154;
    mass = 0.011286326131968767 };
  { x = 12.894369562139131; y = -15.111151401698631; z = -0.22330757889265573;
    vx = 1.0827910064415354; vy = 0.8687130181696082; vz = -0.010832637401363636;
    mass = 0.0017237240570597112 };
  { x = 15.379697114850917; y = -25.919314609987964; z = 0.17925877295037118;
    vx = 0.979090732243898; vy = 0.5946989986476762; vz = -0.034755955504078104;
    mass = 0.0020336868699246304 } |];;

let n = vect_length bodies;;

let advance dt =
  for i = 0 to n - 1 do
    let bi = bodies.(i) in
    for j = i + 1 to n - 1 do
      let bj = bodies.(j) in
      let dx = bi.x -. bj.x and dy = bi.y -. bj.y and dz = bi.z -. bj.z in
      let d2 = dx *. dx +. dy *. dy +. dz *. dz in
      let mag = dt /. (d2 *. sqrt d2) in
      bi.vx <- bi.vx -. dx *. bj.mass *. mag;
      bi.vy <- bi.vy -. dy *. bj.mass *. mag;
      bi.vz <- bi.vz -. dz *. bj.mass *. mag;
      bj.vx <- bj.vx +. dx *. bi.mass *. mag;
      bj.vy <- bj.vy +. dy *. bi.mass *. mag;
      bj.vz <- bj.vz +. dz *. bi.mass *. mag
    done
  done;
  for i = 0 to n - 1 do
    let b = bodies.(i) in
    b.x <- b.x +. dt *. b.vx;
    b.y <- b.y +. dt *. b.vy;
    b.z <- b.z +. dt *. b.vz
  done;;

let energy () =
  let e = ref 0.0 in
  for i = 0 to n - 1 do
    let bi = bodies.(i) in
    e := !e +. 0.5 *. bi.mass *. (bi.vx *. bi.vx +. bi.vy *. bi.vy +. bi.vz *. bi.vz);
    for j = i + 1 to n - 1 do
      let bj = bodies.(j) in
      let dx = bi.x -. bj.x and dy = bi.y -. bj.y and dz = bi.z -. bj.z in
      e := !e -. bi.mass *. bj.mass /. sqrt (dx *. dx +. dy *. dy +. dz *. dz)
    done
  done;
  !e;;

print_string (format_float "%.9f" (energy ())); print_newline ();
for k = 1 to 200000 do advance 0.01 done;
print_string (format_float "%.9f" (energy ())); print_newline ();;
