; Unbounded recursion ends in the out-of-memory exception when the return
; stack would have to grow beyond 2 MB. Two handlers pushed before the
; stacks grew still work after the stacks moved: the inner one receives
; atom 0 with the locals of its function and the argument stack as it was
; when the handler was pushed (a word left there, 88, is on top), re-raises,
; and the outer one gets the exception with its own local and word (77).
; Afterwards the machine still runs deep recursions and catches the limit
; again.
;   down n = 1 + down (n+1)
;   sum n = if n = 0 then 0 else n + sum (n-1)
.globals 40
.global 22 "inner: exception is atom 0: %d\n"
.global 23 "inner: local 1 = %d\n"
.global 24 "inner: local 2 = %d\n"
.global 25 "inner: word on the argument stack = %d\n"
.global 26 "outer: exception is atom 0: %d\n"
.global 27 "outer: local 1 = %d\n"
.global 28 "outer: word on the argument stack = %d\n"
.global 29 "sum 10000 = %d\n"
.global 30 "again: exception is atom 0: %d\n"
; 19: stdout, 20: print, 21: show, 31: down, 32: sum

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE down
    GLOBAL_SET 31
    MAKE_CLOSURE sum
    GLOBAL_SET 32

    CONST_INT 11
    BIND_LOCAL
    CONST_INT 77
    PUSH
    PUSH_HANDLER outer
    CONST_INT 22
    BIND_LOCAL
    CONST_INT 88
    PUSH
    PUSH_HANDLER inner
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 31
    HALT                 ; never reached

inner:                   ; 0: the exception, 1: 22, 2: 11
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    POP                  ; the word pushed before this handler
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_1
    RAISE

outer:                   ; 0: the exception, 1: 11
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    POP
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 10000
    PUSH_CALL_GLOBAL 32
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_HANDLER again
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 31
    HALT                 ; never reached
again:
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

down:                    ; 0: n
    PUSH_MARK
    GET_LOCAL_0
    INC_INT
    PUSH_CALL_GLOBAL 31
    INC_INT
    RETURN

sum:                     ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ sum_zero
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 32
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
