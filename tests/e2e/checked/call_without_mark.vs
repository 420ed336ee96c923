; A CALL without PUSH_MARK: the function's RETURN finds no mark and no
; argument, only the bottom of the argument stack.
    CONST_INT 5              ; 0
    PUSH                     ; 2
    MAKE_CLOSURE f           ; 3
    CALL                     ; 6
    HALT                     ; 7
f:
    RETURN                   ; 8
