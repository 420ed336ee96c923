; loop 20000000: a tail-recursive loop of three curried arguments.
;   loop i n acc = if i > n then acc
;                  else let r = i mod 7 in loop (i+1) n (acc + (r*r) mod 7)
.globals 23
.global 19 "%d\n"
.global 22 20000000       ; n, beyond the reach of CONST_S16
; 20: the standard output channel, 21: loop

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE loop
    GLOBAL_SET 21
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 22
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH
    GLOBAL_GET 19
    PRIM format_int
    BIND_LOCAL
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    GLOBAL_GET 20
    PRIM flush
    HALT

loop:                    ; local 0: i
    TAKE_ARG             ; local 0: n, 1: i
    TAKE_ARG             ; local 0: acc, 1: n, 2: i
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    JUMP_IF_LE step
    GET_LOCAL_0
    RETURN
step:
    CONST_INT 7
    PUSH
    GET_LOCAL_2
    MOD_INT
    BIND_LOCAL           ; local 0: r, 1: acc, 2: n, 3: i
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    PUSH
    GET_LOCAL_0
    MUL_INT
    MOD_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH                 ; acc + (r*r) mod 7
    GET_LOCAL_2
    PUSH                 ; n
    GET_LOCAL_3
    INC_INT              ; i + 1
    PUSH_TAIL_CALL_GLOBAL 21 ; loop (i + 1) n (acc + (r*r) mod 7)
