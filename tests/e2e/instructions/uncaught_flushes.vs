; Output written to a channel on descriptor 1 and not flushed is still sent
; when the program then dies of an uncaught exception (DIV_INT by zero
; raises atom 5), and the message names the exception's tag.
.global 19 "written, never flushed\n"

    GLOBAL_GET 19
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 19
    PUSH
    CONST_INT 1
    PRIM open_descriptor
    PRIM output
    CONST_INT 0
    PUSH
    CONST_INT 7
    DIV_INT
    HALT
