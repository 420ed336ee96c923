; A block of the closure tag whose code address is an integer: CALL would
; jump to address 19.
    PUSH_MARK                ; 0
    CONST_INT 1              ; 1
    PUSH                     ; 3
    CONST_INT 7              ; 4
    PUSH                     ; 6
    CONST_INT 9              ; 7: the word 19
    MAKE_BLOCK_2 251         ; 9: code 19, environment 7
    CALL                     ; 11
    HALT                     ; 12
