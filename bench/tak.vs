; tak 28 18 9: curried, non-tail calls.
;   tak x y z = if y < x then tak (tak (x-1) y z) (tak (y-1) z x) (tak (z-1) x y)
;               else z
.globals 22
.global 19 "%d\n"
; 20: the standard output channel, 21: tak

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE tak
    GLOBAL_SET 21
    PUSH_MARK
    CONST_INT 9
    PUSH
    CONST_INT 18
    PUSH
    CONST_INT 28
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

tak:                     ; local 0: x
    TAKE_ARG             ; 0: y, 1: x
    TAKE_ARG             ; 0: z, 1: y, 2: x
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE done      ; unless y < x
    PUSH_MARK            ; tak (z-1) x y, the third argument
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 21
    PUSH
    PUSH_MARK            ; tak (y-1) z x, the second
    GET_LOCAL_2
    PUSH
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_CALL_GLOBAL 21
    PUSH
    PUSH_MARK            ; tak (x-1) y z, the first
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    DEC_INT
    PUSH_CALL_GLOBAL 21
    PUSH_TAIL_CALL_GLOBAL 21
done:
    GET_LOCAL_0
    RETURN
