; A local compared with a small constant, then a conditional jump (CONST_U8 k,
; PUSH, GET_LOCAL_n, JUMP_IF_cc), for each jump and for locals 0 to 5: each
; case shows the local (what acc holds after the jump) when it jumps, the
; local plus 1000 when it does not. Then the other fused idioms whose handler
; finds its local in the code: a local and a constant divided (by
; multiplication) for locals past 2, two locals as operands, PUSH then
; PUSH_MARK then a local, tail calls through PUSH, GLOBAL_GET, TAIL_CALL,
; and locals 2 and 1 compared by JUMP_IF_GE (order, shown the same way).
.globals 27
.global 20 "%d\n"
.global 24 -1073741824
.global 25 1073741823
.global 26 1000
; 19: the standard output channel, 21: show, 22: tail_inc, 23: tail_dec

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE tail_inc
    GLOBAL_SET 22
    MAKE_CLOSURE tail_dec
    GLOBAL_SET 23
    CONST_INT 51
    BIND_LOCAL
    CONST_INT 41
    BIND_LOCAL
    CONST_INT -31
    BIND_LOCAL
    CONST_INT 21
    BIND_LOCAL
    CONST_INT 11
    BIND_LOCAL
    CONST_INT 1
    BIND_LOCAL
    ; locals: 0: 1, 1: 11, 2: 21, 3: -31, 4: 41, 5: 51
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ c0_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c0_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ c1_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c1_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 11
    PUSH
    GET_LOCAL_1
    JUMP_IF_NE c2_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c2_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 12
    PUSH
    GET_LOCAL_1
    JUMP_IF_NE c3_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c3_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 22
    PUSH
    GET_LOCAL_2
    JUMP_IF_LT c4_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c4_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 21
    PUSH
    GET_LOCAL_2
    JUMP_IF_LT c5_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c5_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 0
    PUSH
    GET_LOCAL_3
    JUMP_IF_GT c6_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c6_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 0
    PUSH
    GET_LOCAL_3
    JUMP_IF_LT c7_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c7_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 41
    PUSH
    GET_LOCAL_4
    JUMP_IF_LE c8_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c8_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 40
    PUSH
    GET_LOCAL_4
    JUMP_IF_LE c9_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c9_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 51
    PUSH
    GET_LOCAL_5
    JUMP_IF_GE c10_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c10_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 52
    PUSH
    GET_LOCAL_5
    JUMP_IF_GE c11_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c11_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 127
    PUSH
    GET_LOCAL_5
    JUMP_IF_LT c12_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
c12_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 7
    PUSH
    GET_LOCAL_3
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 7
    PUSH
    GET_LOCAL_3
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 127
    PUSH
    GET_LOCAL_5
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 127
    PUSH
    GET_LOCAL_5
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 1
    PUSH
    GET_LOCAL_4
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 1
    PUSH
    GET_LOCAL_4
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    GLOBAL_GET 24
    BIND_LOCAL           ; 0: -1073741824
    PUSH_MARK
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCAL
    GLOBAL_GET 25
    BIND_LOCAL           ; 0: 1073741823
    PUSH_MARK
    CONST_INT 127
    PUSH
    GET_LOCAL_0
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 127
    PUSH
    GET_LOCAL_0
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCAL
    GLOBAL_GET 25
    BIND_LOCAL           ; 0: 1073741823
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCAL
    PUSH_MARK
    GET_LOCAL_3
    PUSH
    GET_LOCAL_3
    ADD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_4
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GET_LOCAL_5
    ADD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GET_LOCAL_3
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 77
    PUSH
    PUSH_MARK
    GET_LOCAL_4
    PUSH
    GLOBAL_GET 21
    CALL                 ; show 41
    POP                  ; acc: 77
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    CALL                 ; tail_inc 21
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 23
    CALL                 ; tail_dec 21
    PUSH_MARK
    GET_LOCAL_5
    PUSH
    MAKE_CLOSURE tail_same
    CALL                 ; tail_same 51
    PUSH_MARK
    CONST_INT 8
    PUSH
    CONST_INT 7
    PUSH
    CONST_INT 5
    PUSH
    MAKE_CLOSURE order
    CALL                 ; order 5 7 8
    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 5
    PUSH
    CONST_INT 7
    PUSH
    MAKE_CLOSURE order
    CALL                 ; order 7 5 3
    PUSH_MARK
    CONST_INT 6
    PUSH
    CONST_INT 6
    PUSH
    CONST_INT 6
    PUSH
    MAKE_CLOSURE order
    CALL                 ; order 6 6 6
    GLOBAL_GET 19
    PRIM flush
    HALT

tail_inc:                ; 0: x; show (x + 1)
    GET_LOCAL_0
    INC_INT
    PUSH
    GLOBAL_GET 21
    TAIL_CALL

tail_dec:                ; 0: x; show (x - 1)
    GET_LOCAL_0
    DEC_INT
    PUSH
    GLOBAL_GET 21
    TAIL_CALL

tail_same:               ; 0: x; show x (GET_LOCAL n makes no pair with PUSH)
    GET_LOCAL 0
    PUSH
    GLOBAL_GET 21
    TAIL_CALL

show:                    ; 0: an integer, printed with its line end
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_int
    BIND_LOCAL
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    CONST_ATOM_0
    RETURN

; order x y z: y against x with the locals on the stack, then in the
; environment, then y against z with local 1 on the stack and local 2 in
; the environment.
order:                   ; 0: x
    TAKE_ARG
    TAKE_ARG             ; 0: z, 1: y, 2: x
    JUMP o1
o1:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE o1_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
o1_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    MAKE_CLOSURE show    ; the locals move to the environment
    JUMP o2
o2:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE o2_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
o2_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GET_LOCAL_1
    BIND_LOCAL           ; 0: y, 1: z, 2: y, 3: x
    GET_LOCAL_3
    BIND_LOCAL           ; 0: x, 1: y (both on the stack), 2: z, ...
    JUMP o3
o3:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE o3_jumped
    PUSH
    GLOBAL_GET 26
    ADD_INT
o3_jumped:
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_ATOM_0
    RETURN
