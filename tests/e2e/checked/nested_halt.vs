; Code run by start_interp must halt with the return stack as it found it
; (the caller's frame is just below): here it binds a local, then halts.
; The trace crosses from the program into the block.
    CONST_INT 2              ; 0
    PRIM static_alloc        ; 2
    BIND_LOCAL               ; 5: local 0, the block
    CONST_INT 64             ; 6
    PUSH                     ; 8
    CONST_INT 0              ; 9
    PUSH                     ; 11
    GET_LOCAL_0              ; 12
    STRING_SET               ; 13: byte 0 <- 64, BIND_LOCAL
    CONST_INT 58             ; 14
    PUSH                     ; 16
    CONST_INT 1              ; 17
    PUSH                     ; 19
    GET_LOCAL_0              ; 20
    STRING_SET               ; 21: byte 1 <- 58, HALT
    CONST_INT 0              ; 22
    PUSH                     ; 24
    GET_LOCAL_0              ; 25
    PRIM start_interp        ; 26
    HALT                     ; 29
