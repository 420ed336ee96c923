; A recursion 10000 deep that is not a tail call: each level keeps a return
; frame and its argument on the return stack (4 words) and the mark of its
; call on the argument stack (1 word), so both stacks grow from their 4096
; words, each time they come within 256 words of their end. With verbose
; collector messages every growth is reported, in the order in which the
; two stacks reach their thresholds (levels 961, 1985, 3840, 4033, 7936 and
; 8129).
;   sum n = if n = 0 then 0 else n + sum (n-1)
.globals 24
.global 22 "sum 10000 = %d\n"
; 19: stdout, 20: print, 21: show, 23: sum

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE sum
    GLOBAL_SET 23

    PUSH_MARK
    PUSH_MARK
    CONST_INT 10000
    PUSH_CALL_GLOBAL 23
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

sum:                     ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ sum_zero
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 23
    PUSH
    GET_LOCAL_0
    ADD_INT
    RETURN
sum_zero:
    CONST_INT 0
    RETURN

print:                   ; 0: s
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

show:                    ; 0: format
    TAKE_ARG             ; 0: n, 1: format
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 20
