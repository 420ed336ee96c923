; An opcode above 122 ends the run with a fatal error and status 2, not a
; crash. The assembler never writes one, so the program makes its code at
; run time as a loader of code would: static_alloc gives memory outside the
; heap, STRING_SET writes the byte 200 there, start_interp is given it and
; its verifier refuses it.
    CONST_INT 4
    PRIM static_alloc
    BIND_LOCAL
    CONST_INT 200
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    STRING_SET           ; byte 0 <- 200
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PRIM start_interp
    HALT
