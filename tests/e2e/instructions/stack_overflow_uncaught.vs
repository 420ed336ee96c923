; Unbounded recursion with no handler: the out-of-memory exception reaches
; the outermost handler, which ends the run with status 2. What the
; program wrote and flushed before stays written.
.globals 22
.global 20 "started\n"
; 19: stdout, 21: down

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
    MAKE_CLOSURE down
    GLOBAL_SET 21
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 21
    HALT                 ; never reached

down:                    ; 0: n, down n = 1 + down (n+1)
    PUSH_MARK
    GET_LOCAL_0
    INC_INT
    PUSH_CALL_GLOBAL 21
    INC_INT
    RETURN
