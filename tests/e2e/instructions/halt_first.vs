; The first instruction is HALT: the program ends with status 0 and writes
; nothing.
    HALT
