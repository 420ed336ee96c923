; A FLOAT_OP sub-operation above 5 given to start_interp is refused by its
; verifier: a fatal error and status 2, not a crash. The code FLOAT_OP 6, HALT (bytes 101, 6, 58) is
; made at run time (see bad_opcode), since the assembler refuses it.
    CONST_INT 4
    PRIM static_alloc
    BIND_LOCAL
    CONST_INT 101
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    STRING_SET
    CONST_INT 6
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    STRING_SET
    CONST_INT 58
    PUSH
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    STRING_SET
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PRIM start_interp
    HALT
