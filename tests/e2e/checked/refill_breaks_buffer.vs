; A lexer buffer whose refill function stores an integer where the text
; was: get_next_char, which the checked mode let in with a sound buffer,
; must not read the integer as a string after the refill, and raises.
.globals 20
.global 19 ""

    CONST_INT 0              ; the buffer: refill, "", 0, 0, read_position 0
    PUSH
    PUSH
    PUSH
    GLOBAL_GET 19
    PUSH
    MAKE_CLOSURE refill
    MAKE_BLOCK 5 0
    PRIM get_next_char
    HALT

refill:                      ; 0: the buffer
    CONST_INT 5
    PUSH
    GET_LOCAL_0
    SET_FIELD_1
    CONST_INT 0
    RETURN
