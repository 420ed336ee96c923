; A primitive given a value of the wrong kind: flush of an integer, where
; a channel is needed.
    CONST_INT 3              ; 0
    PRIM flush               ; 2: PRIM_CALL_1
    HALT                     ; 5
