; A primitive number beyond the table (125 is the first one past the last
; primitive) is refused by the loader's verifier before the program runs:
; a fatal error naming the offset and the instruction, status 2.
    CONST_INT 0
    PRIM_CALL_1 125
    HALT
