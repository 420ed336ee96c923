; The float idioms rewritten at load time must each do what their
; instructions do one by one: FLOAT_OP 4 twice, the same after PUSH and
; GET_LOCAL n or a short GET_LOCAL (the local read from the stack, then
; from the environment after MAKE_CLOSURE), and PRIM sqrt_float. A product
; is worked from the left: 1e308 * 10.0 * 0.1 overflows to inf, where
; 1e308 * (10.0 * 0.1) would give 1e+308. A jump to the second FLOAT_OP, or
; to the GET_LOCAL, finds that instruction alone. sqrt_float of a negative
; number or of a NaN is a NaN (printed as 0: EQ_FLOAT of it with itself),
; of -0.0 is -0.0. loop adds 1.0 through both products 3000 times (x * 2.0
; * 0.5 * 1.0 * 1.0 + 1.0, exact), so that with a small minor heap
; collections fall in their handlers.
.globals 40
.global 20 "%g\n"
.global 21 1.5
.global 22 2.0
.global 23 -4.0
.global 24 1e308
.global 25 10.0
.global 26 0.1
.global 27 2.25
.global 28 -1.0
.global 29 -0.0
.global 30 "%d\n"
.global 31 1.0
.global 32 0.5
.global 33 0.0
; 19: stdout, 34: print, 35: show_float, 36: loop, 37: nan_test

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 34
    MAKE_CLOSURE show_float
    GLOBAL_SET 35
    MAKE_CLOSURE loop
    GLOBAL_SET 36
    MAKE_CLOSURE nan_test
    GLOBAL_SET 37
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE products
    CALL
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE roots
    CALL
    PUSH_MARK             ; loop 3000 0.0
    PUSH_MARK
    GLOBAL_GET 33
    PUSH
    CONST_INT 3000
    PUSH
    GLOBAL_GET 36
    CALL
    PUSH_CALL_GLOBAL 35   ; 3000
    GLOBAL_GET 19
    PRIM flush
    HALT

products:                 ; 0: ()
    GLOBAL_GET 24
    BIND_LOCAL
    GLOBAL_GET 23
    BIND_LOCAL            ; 0: -4.0, 1: 1e308, 2: ()
    PUSH_MARK
    JUMP p1
p1:
    GLOBAL_GET 23
    PUSH
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 21
    FLOAT_OP 4
    FLOAT_OP 4            ; 1.5 * 2.0 * -4.0
    PUSH_CALL_GLOBAL 35   ; -12
    PUSH_MARK
    JUMP p2
p2:
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 25
    PUSH
    GET_LOCAL 1
    FLOAT_OP 4
    FLOAT_OP 4            ; 1e308 * 10.0 * 0.1
    PUSH_CALL_GLOBAL 35   ; inf
    PUSH_MARK
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 21
    JUMP p3
    FLOAT_OP 4
p3:
    FLOAT_OP 4            ; 1.5 * 2.0 alone
    PUSH_CALL_GLOBAL 35   ; 3
    PUSH_MARK
    JUMP p4
p4:
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 21
    PUSH
    GET_LOCAL 0
    FLOAT_OP 4
    FLOAT_OP 4            ; -4.0 * 1.5 * 2.0
    PUSH_CALL_GLOBAL 35   ; -12
    PUSH_MARK
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 25
    PUSH
    CONST_INT 0
    JUMP p5
    PUSH
p5:
    GET_LOCAL 0
    FLOAT_OP 4
    FLOAT_OP 4            ; -4.0 * 10.0 * 2.0, the 0 not pushed
    PUSH_CALL_GLOBAL 35   ; -80
    PUSH_MARK
    JUMP p8
p8:
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 25
    PUSH
    GET_LOCAL_0
    FLOAT_OP 4
    FLOAT_OP 4            ; -4.0 * 10.0 * 2.0
    PUSH_CALL_GLOBAL 35   ; -80
    MAKE_CLOSURE print    ; the locals move to the environment
    PUSH_MARK
    JUMP p6
p6:
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 25
    PUSH
    GET_LOCAL 1
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH_CALL_GLOBAL 35   ; inf
    PUSH_MARK
    JUMP p7
p7:
    GLOBAL_GET 21
    PUSH
    GLOBAL_GET 22
    PUSH
    GET_LOCAL 0
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH_CALL_GLOBAL 35   ; -12
    PUSH_MARK
    JUMP p9
p9:
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 25
    PUSH
    GET_LOCAL_1
    FLOAT_OP 4
    FLOAT_OP 4
    PUSH_CALL_GLOBAL 35   ; inf
    CONST_ATOM_0
    RETURN

roots:                    ; 0: ()
    PUSH_MARK
    GLOBAL_GET 27
    PRIM sqrt_float
    PUSH_CALL_GLOBAL 35   ; 1.5
    PUSH_MARK
    GLOBAL_GET 29
    PRIM sqrt_float
    PUSH_CALL_GLOBAL 35   ; -0
    PUSH_MARK
    GLOBAL_GET 28
    PRIM sqrt_float
    PUSH_CALL_GLOBAL 37   ; 0
    PUSH_MARK
    GLOBAL_GET 33
    PUSH
    GLOBAL_GET 33
    FLOAT_OP 5
    PRIM sqrt_float
    PUSH_CALL_GLOBAL 37   ; 0
    CONST_ATOM_0
    RETURN

loop:                     ; 0: n
    TAKE_ARG              ; 0: x, 1: n
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ loop_done
    GLOBAL_GET 31
    PUSH
    GLOBAL_GET 31
    PUSH
    GLOBAL_GET 31
    PUSH
    GLOBAL_GET 32
    PUSH
    GLOBAL_GET 22
    PUSH
    GET_LOCAL 0
    FLOAT_OP 4
    FLOAT_OP 4            ; x * 2.0 * 0.5
    FLOAT_OP 4
    FLOAT_OP 4            ; * 1.0 * 1.0
    FLOAT_OP 2            ; + 1.0
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH
    GLOBAL_GET 36
    TAIL_CALL
loop_done:
    GET_LOCAL_0
    RETURN

nan_test:                 ; 0: x; prints whether x = x
    GET_LOCAL_0
    PUSH
    GET_LOCAL_0
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 34

show_float:               ; 0: x
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_float
    PUSH_TAIL_CALL_GLOBAL 34

print:                    ; 0: s
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    RETURN
