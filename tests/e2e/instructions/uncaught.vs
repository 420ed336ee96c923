; An exception that no handler keeps: raised two calls deep, caught by a
; handler that raises it again, then left to the outermost handler, which
; ends the run with status 2. Output flushed before stays written.
.globals 23
.global 20 "started\n"
; 19: stdout, 21: f, 22: g

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    GLOBAL_GET 20
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 20
    PUSH
    GLOBAL_GET 19
    PRIM output
    GLOBAL_GET 19
    PRIM flush
    MAKE_CLOSURE f
    GLOBAL_SET 21
    MAKE_CLOSURE g
    GLOBAL_SET 22
    PUSH_HANDLER again
    PUSH_MARK
    CONST_INT 3
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    HALT                 ; not reached
again:                   ; 0: the exception
    GET_LOCAL_0
    RAISE

f:                       ; f n = 1 + g n
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 22
    INC_INT
    RETURN
g:                       ; g n raises Other n (tag 9)
    GET_LOCAL_0
    MAKE_BLOCK_1 9
    RAISE
