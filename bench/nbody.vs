; nbody 200000: five bodies (the sun and the four giant planets, momentum
; already balanced) moved 200000 steps of 0.01; the energy printed before
; and after, the floating-point operations in the order of the C version.
; A body is a block of 7 boxed floats: 0 x, 1 y, 2 z, 3 vx, 4 vy, 5 vz,
; 6 mass; every operation makes a new float.
.globals 34
.global 19 "%.9f\n"
.global 21 block 0 (
    block 0 (0.0, 0.0, 0.0, -0.00038766340719874267, -0.0032753590371765707,
             2.3935734080003e-05, 39.47841760435743),
    block 0 (4.841431442464721, -1.1603200440274284, -0.10362204447112311, 0.606326392995832,
             2.81198684491626, -0.02521836165988763, 0.03769367487038949),
    block 0 (8.34336671824458, 4.124798564124305, -0.4035234171143214, -1.0107743461787924,
             1.8256623712304119, 0.008415761376584154, 0.011286326131968767),
    block 0 (12.894369562139131, -15.111151401698631, -0.22330757889265573, 1.0827910064415354,
             0.8687130181696082, -0.010832637401363636, 0.0017237240570597112),
    block 0 (15.379697114850917, -25.919314609987964, 0.17925877295037118, 0.979090732243898,
             0.5946989986476762, -0.034755955504078104, 0.0020336868699246304))
.global 22 0.01          ; dt
.global 23 0.0
.global 24 0.5
.global 25 200000        ; steps
; 20: stdout, 26: pairs, 27: interact, 28: move, 29: steps, 30: energy,
; 31: energy_pairs, 32: print_energy, 33: kinetic

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE pairs
    GLOBAL_SET 26
    MAKE_CLOSURE interact
    GLOBAL_SET 27
    MAKE_CLOSURE move
    GLOBAL_SET 28
    MAKE_CLOSURE steps
    GLOBAL_SET 29
    MAKE_CLOSURE energy
    GLOBAL_SET 30
    MAKE_CLOSURE energy_pairs
    GLOBAL_SET 31
    MAKE_CLOSURE print_energy
    GLOBAL_SET 32
    MAKE_CLOSURE kinetic
    GLOBAL_SET 33
    PUSH_MARK
    CONST_ATOM_0
    PUSH_CALL_GLOBAL 32  ; print_energy ()
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 29  ; steps n
    PUSH_MARK
    CONST_ATOM_0
    PUSH_CALL_GLOBAL 32  ; print_energy ()
    GLOBAL_GET 20
    PRIM flush
    HALT

; print_energy () = output (format_float "%.9f\n" (energy 0 0.0))
print_energy:            ; 0: ()
    PUSH_MARK
    GLOBAL_GET 23
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 30
    PUSH
    GLOBAL_GET 19
    PRIM format_float
    BIND_LOCAL           ; 0: the line
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    CONST_ATOM_0
    RETURN

; steps k = if k = 0 then () else (pairs 0 1; move 0; steps (k-1))
steps:                   ; 0: k
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ steps_done
    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 26  ; pairs 0 1
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 28  ; move 0
    GET_LOCAL_0
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 29
steps_done:
    CONST_ATOM_0
    RETURN

; pairs i j = if j < 5 then (interact bodies.(i) bodies.(j); pairs i (j+1))
;             else if i < 3 then pairs (i+1) (i+2) else ()
pairs:                   ; 0: i
    TAKE_ARG             ; 0: j, 1: i
    CONST_INT 5
    PUSH
    GET_LOCAL_0
    JUMP_IF_GE pairs_next_i
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    PUSH
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    PUSH_CALL_GLOBAL 27  ; interact bi bj
    GET_LOCAL_0
    INC_INT
    PUSH
    GET_LOCAL_1
    PUSH_TAIL_CALL_GLOBAL 26
pairs_next_i:
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE pairs_done
    GET_LOCAL_1
    INC_INT
    INC_INT
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 26
pairs_done:
    CONST_ATOM_0
    RETURN

; interact bi bj: the pull of each on the other over dt
interact:                ; 0: bi
    TAKE_ARG             ; 0: bj, 1: bi
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_0
    FLOAT_OP 3
    BIND_LOCAL           ; 0: dx, 1: bj, 2: bi
    GET_LOCAL_1
    GET_FIELD_1
    PUSH
    GET_LOCAL_2
    GET_FIELD_1
    FLOAT_OP 3
    BIND_LOCAL           ; 0: dy, 1: dx, 2: bj, 3: bi
    GET_LOCAL_2
    GET_FIELD_2
    PUSH
    GET_LOCAL_3
    GET_FIELD_2
    FLOAT_OP 3
    BIND_LOCAL           ; 0: dz, 1: dy, 2: dx, 3: bj, 4: bi
    GET_LOCAL_0          ; d2 = (dx*dx + dy*dy) + dz*dz
    PUSH
    GET_LOCAL_0
    FLOAT_OP 4
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_1
    FLOAT_OP 4
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL_2
    FLOAT_OP 4
    FLOAT_OP 2
    FLOAT_OP 2
    BIND_LOCAL           ; 0: d2, 1: dz, 2: dy, 3: dx, 4: bj, 5: bi
    PRIM sqrt_float      ; mag = dt / (d2 * sqrt d2)
    PUSH
    GET_LOCAL_0
    FLOAT_OP 4
    PUSH
    GLOBAL_GET 22
    FLOAT_OP 5
    BIND_LOCAL           ; 0: mag, 1: d2, 2: dz, 3: dy, 4: dx, 5: bj, 6: bi
    GET_LOCAL_0          ; bi.vx <- bi.vx - dx * bj.mass * mag
    PUSH
    GET_LOCAL 5
    GET_FIELD 6
    PUSH
    GET_LOCAL 4
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL 6
    GET_FIELD_3
    FLOAT_OP 3
    PUSH
    GET_LOCAL 6
    SET_FIELD_3
    GET_LOCAL_0          ; bi.vy <- bi.vy - dy * bj.mass * mag
    PUSH
    GET_LOCAL 5
    GET_FIELD 6
    PUSH
    GET_LOCAL 3
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL 6
    GET_FIELD 4
    FLOAT_OP 3
    PUSH
    GET_LOCAL 6
    SET_FIELD 4
    GET_LOCAL_0          ; bi.vz <- bi.vz - dz * bj.mass * mag
    PUSH
    GET_LOCAL 5
    GET_FIELD 6
    PUSH
    GET_LOCAL 2
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL 6
    GET_FIELD 5
    FLOAT_OP 3
    PUSH
    GET_LOCAL 6
    SET_FIELD 5
    GET_LOCAL_0          ; bj.vx <- bj.vx + dx * bi.mass * mag
    PUSH
    GET_LOCAL 6
    GET_FIELD 6
    PUSH
    GET_LOCAL 4
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL 5
    GET_FIELD_3
    FLOAT_OP 2
    PUSH
    GET_LOCAL 5
    SET_FIELD_3
    GET_LOCAL_0          ; bj.vy <- bj.vy + dy * bi.mass * mag
    PUSH
    GET_LOCAL 6
    GET_FIELD 6
    PUSH
    GET_LOCAL 3
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL 5
    GET_FIELD 4
    FLOAT_OP 2
    PUSH
    GET_LOCAL 5
    SET_FIELD 4
    GET_LOCAL_0          ; bj.vz <- bj.vz + dz * bi.mass * mag
    PUSH
    GET_LOCAL 6
    GET_FIELD 6
    PUSH
    GET_LOCAL 2
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL 5
    GET_FIELD 5
    FLOAT_OP 2
    PUSH
    GET_LOCAL 5
    SET_FIELD 5
    CONST_ATOM_0
    RETURN

; move i = if i < 5 then (let b = bodies.(i) in b.x <- b.x + dt * b.vx; ...;
;          move (i+1))
move:                    ; 0: i
    CONST_INT 5
    PUSH
    GET_LOCAL_0
    JUMP_IF_GE move_done
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    BIND_LOCAL           ; 0: b, 1: i
    GET_LOCAL_0          ; b.x <- b.x + dt * b.vx
    GET_FIELD_3
    PUSH
    GLOBAL_GET 22
    FLOAT_OP 4
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    FLOAT_OP 2
    PUSH
    GET_LOCAL_0
    SET_FIELD_0
    GET_LOCAL_0          ; b.y <- b.y + dt * b.vy
    GET_FIELD 4
    PUSH
    GLOBAL_GET 22
    FLOAT_OP 4
    PUSH
    GET_LOCAL_0
    GET_FIELD_1
    FLOAT_OP 2
    PUSH
    GET_LOCAL_0
    SET_FIELD_1
    GET_LOCAL_0          ; b.z <- b.z + dt * b.vz
    GET_FIELD 5
    PUSH
    GLOBAL_GET 22
    FLOAT_OP 4
    PUSH
    GET_LOCAL_0
    GET_FIELD_2
    FLOAT_OP 2
    PUSH
    GET_LOCAL_0
    SET_FIELD_2
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 28
move_done:
    CONST_ATOM_0
    RETURN

; energy i e = if i < 5 then energy_pairs i (i+1) (e + kinetic bodies.(i))
;              else e
energy:                  ; 0: i
    TAKE_ARG             ; 0: e, 1: i
    CONST_INT 5
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE energy_done
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    PUSH_CALL_GLOBAL 33  ; kinetic bi
    PUSH
    GET_LOCAL_0
    FLOAT_OP 2
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH
    GET_LOCAL_1
    PUSH_TAIL_CALL_GLOBAL 31
energy_done:
    GET_LOCAL_0
    RETURN

; kinetic b = 0.5 * b.mass * ((b.vx * b.vx + b.vy * b.vy) + b.vz * b.vz)
kinetic:                 ; 0: b
    GET_LOCAL_0
    GET_FIELD 5
    PUSH
    GET_LOCAL_0
    GET_FIELD 5
    FLOAT_OP 4
    PUSH
    GET_LOCAL_0
    GET_FIELD_3
    PUSH
    GET_LOCAL_0
    GET_FIELD_3
    FLOAT_OP 4
    BIND_LOCAL           ; 0: vx * vx, 1: b
    GET_LOCAL_1
    GET_FIELD 4
    PUSH
    GET_LOCAL_1
    GET_FIELD 4
    FLOAT_OP 4
    PUSH
    GET_LOCAL_0
    FLOAT_OP 2
    FLOAT_OP 2
    PUSH
    GET_LOCAL_1
    GET_FIELD 6
    PUSH
    GLOBAL_GET 24
    FLOAT_OP 4
    FLOAT_OP 4
    RETURN

; energy_pairs i j e = if j < 5 then
;     (let bi, bj = bodies.(i), bodies.(j) and dx, dy, dz = ... in
;      energy_pairs i (j+1) (e - bi.mass * bj.mass / sqrt ((dx*dx + dy*dy) + dz*dz)))
;   else energy (i+1) e
energy_pairs:            ; 0: i
    TAKE_ARG
    TAKE_ARG             ; 0: e, 1: j, 2: i
    CONST_INT 5
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE energy_pairs_done
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    BIND_LOCAL           ; 0: bi, 1: e, 2: j, 3: i
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    BIND_LOCAL           ; 0: bj, 1: bi, 2: e, 3: j, 4: i
    GET_LOCAL_0
    GET_FIELD_2
    PUSH
    GET_LOCAL_1
    GET_FIELD_2
    FLOAT_OP 3
    BIND_LOCAL           ; 0: dz, 1: bj, 2: bi, ...
    PUSH
    GET_LOCAL_0
    FLOAT_OP 4
    PUSH                 ; dz * dz
    GET_LOCAL_1
    GET_FIELD_1
    PUSH
    GET_LOCAL_2
    GET_FIELD_1
    FLOAT_OP 3
    BIND_LOCAL           ; 0: dy, 1: dz, 2: bj, 3: bi, ...
    PUSH
    GET_LOCAL_0
    FLOAT_OP 4
    PUSH                 ; dy * dy
    GET_LOCAL_2
    GET_FIELD_0
    PUSH
    GET_LOCAL_3
    GET_FIELD_0
    FLOAT_OP 3
    BIND_LOCAL           ; 0: dx, 1: dy, 2: dz, 3: bj, 4: bi, 5: e, 6: j, 7: i
    PUSH
    GET_LOCAL_0
    FLOAT_OP 4           ; dx * dx
    FLOAT_OP 2           ; + dy * dy
    FLOAT_OP 2           ; + dz * dz
    PRIM sqrt_float
    PUSH
    GET_LOCAL_3
    GET_FIELD 6
    PUSH
    GET_LOCAL 4
    GET_FIELD 6
    FLOAT_OP 4           ; bi.mass * bj.mass
    FLOAT_OP 5           ; / distance
    PUSH
    GET_LOCAL 5
    FLOAT_OP 3           ; e - that
    PUSH
    GET_LOCAL 6
    INC_INT
    PUSH
    GET_LOCAL 7
    PUSH_TAIL_CALL_GLOBAL 31
energy_pairs_done:
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 30
