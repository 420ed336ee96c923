; Pairs of instructions run as one fused instruction; a jump to the second
; instruction of a pair must still find that instruction alone.
.globals 21
.global 20 "ok\n"

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    CONST_INT 7
    BIND_LOCAL            ; local 0: 7
    CONST_INT 1
    JUMP target
    PUSH                  ; PUSH then GET_LOCAL_0: a pair, jumped over
target:
    GET_LOCAL_0           ; acc: 7, the 1 not pushed
    PUSH
    CONST_INT 7
    JUMP_IF_EQ pushed_once
    HALT
pushed_once:
    PUSH_MARK             ; the argument stack must be empty again: a mark
    POP                   ; pushed and popped leaves acc a mark (0)
    PUSH                  ; nothing to test it with but the next print
    POP
    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 20
    PUSH
    GLOBAL_GET 19
    PRIM output
    GLOBAL_GET 19
    PRIM flush
    HALT
