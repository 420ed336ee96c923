; A million tail calls in constant stack: were a tail call to keep its
; frame or its argument, the chain would need millions of words and stop
; with out of memory at the 2 MB stack limit.
;   count n acc = if n = 0 then acc else count (n-1) (acc + (n land 1))
;     (two arguments, PUSH_TAIL_CALL_GLOBAL; the second one passed without
;     a mark on top of what is left of the caller's)
;   even n = n = 0 || odd (n-1);  odd n = n <> 0 && even (n-1)
;     (TAIL_CALL, each function entered through the other)
.globals 30
.global 22 "count 1000000 0 = %d\n"
.global 23 "even 1000000 = %d\n"
.global 24 "odd 1000001 = %d\n"
.global 25 1000000
.global 26 1000001
; 19: stdout, 20: print, 21: show, 27: count, 28: even, 29: odd

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE count
    GLOBAL_SET 27
    MAKE_CLOSURE even
    GLOBAL_SET 28
    MAKE_CLOSURE odd
    GLOBAL_SET 29

    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 27
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 28
    TAG_OF
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 29
    TAG_OF
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

count:                   ; 0: n
    TAKE_ARG             ; 0: acc, 1: n
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ count_done
    CONST_INT 1
    PUSH
    GET_LOCAL_1
    AND_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH                 ; acc + (n land 1)
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 27
count_done:
    GET_LOCAL_0
    RETURN

even:                    ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ yes
    GET_LOCAL_0
    DEC_INT
    PUSH
    GLOBAL_GET 29
    TAIL_CALL
odd:                     ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ no
    GET_LOCAL_0
    DEC_INT
    PUSH
    GLOBAL_GET 28
    TAIL_CALL
yes:
    CONST_ATOM_1
    RETURN
no:
    CONST_ATOM_0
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
