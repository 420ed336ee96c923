; In the checked mode a conditional jump on an integer (a block's tag is
; what it tests) stops with a fatal error that names the offset, the
; instruction and the value, and the instructions executed before.
    CONST_INT 1              ; 0: CONST_U8 3
    JUMP_IF_TRUE yes         ; 2
    HALT                     ; 5
yes:
    HALT                     ; 6
