; fib 35: naive, non-tail recursion.
;   fib n = if n < 2 then n else fib (n-1) + fib (n-2)
.globals 22
.global 19 "%d\n"        ; format of the result line
; 20: the standard output channel, 21: fib

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE fib
    GLOBAL_SET 21
    PUSH_MARK
    CONST_INT 35
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH                 ; print the result: format_int "%d\n" n
    GLOBAL_GET 19
    PRIM format_int
    BIND_LOCAL           ; the line, local 0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output          ; output stdout line 0 (length line)
    GLOBAL_GET 20
    PRIM flush
    HALT

fib:                     ; local 0: n
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    JUMP_IF_GE recurse
    GET_LOCAL_0
    RETURN
recurse:
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 21  ; fib (n-1)
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    DEC_INT
    PUSH_CALL_GLOBAL 21  ; fib (n-2)
    ADD_INT
    RETURN
