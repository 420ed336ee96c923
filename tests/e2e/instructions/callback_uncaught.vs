; An exception raised by a primitive inside a callback (int_of_string "x"
; in a refill function of get_next_char) and handled neither there nor by
; the caller of get_next_char ends the run as uncaught, with status 2.
.global 19 ""
.global 20 "x"
    CONST_INT 0
    PUSH
    PUSH
    PUSH
    GLOBAL_GET 19
    PUSH
    MAKE_CLOSURE refill
    MAKE_BLOCK 5 0       ; refill, "", 0, 0, read_position 0
    PRIM get_next_char
    HALT

refill:                  ; 0: the buffer
    GLOBAL_GET 20
    PRIM int_of_string
    RETURN
