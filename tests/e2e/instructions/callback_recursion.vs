; Bytecode that calls back into itself without end: a lexer buffer whose
; refill function asks get_next_char for a byte of the same empty buffer,
; which calls the refill again. Each level nests C frames (the primitive's,
; the callback's); when the C stack is nearly used up the next level raises
; the out-of-memory exception, as a deep recursion does, and, unhandled, it
; ends the program.
.global 19 ""

    CONST_INT 0
    PUSH                 ; field 4: the read position
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 19
    PUSH                 ; field 1: the text, empty
    MAKE_CLOSURE refill  ; field 0: the refill function
    MAKE_BLOCK 5 0
    PRIM get_next_char
    HALT

refill:                  ; 0: the lexer buffer
    GET_LOCAL_0
    PRIM get_next_char
    RETURN
