; A primitive number beyond the table (125 is the first one past the last
; primitive) ends the run with a fatal error and status 2, not a crash.
    CONST_INT 0
    PRIM_CALL_1 125
    HALT
