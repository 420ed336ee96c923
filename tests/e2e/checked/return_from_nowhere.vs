; A RETURN that finds a mark (a function applied to its arguments) but no
; return frame: the program itself is no function.
    PUSH_MARK                ; 0
    CONST_INT 3              ; 1
    RETURN                   ; 3
