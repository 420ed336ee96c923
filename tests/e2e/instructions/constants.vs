; Constants and globals: CONST_U8 and CONST_S16 load words (the integer n is
; the word 2n+1), CONST_ATOM n and CONST_ATOM_0 .. 9 the atoms, GLOBAL_SET
; stores and keeps acc, global 0 is the table itself. BREAKPOINT calls the
; debugger hook, which returns 0 in this system: the breakpoint then runs
; as opcode 0, CONST_U8, whose operand is the byte after it.
.globals 90
.global 22 "CONST_U8 7: %d, "
.global 23 "CONST_U8 255: %d, "
.global 24 "CONST_S16 -1: %d, "
.global 25 "CONST_S16 32767: %d, "
.global 26 "CONST_S16 -32767: %d\n"
.global 27 "CONST_ATOM 200: tag %d, "
.global 28 "CONST_ATOM 255: tag %d, "
.global 29 "CONST_ATOM 3 is CONST_ATOM_3: %d\n"
.global 30 "CONST_ATOM_0 .. CONST_ATOM_9: tags %d\n"
.global 31 "GLOBAL_SET keeps acc: %d, "
.global 32 "GLOBAL_GET after it: %d\n"
.global 33 "global 0 is the table itself: %d, "
.global 34 "its size: %d\n"
.global 35 "BREAKPOINT: the hook gives opcode 0, CONST_U8 of the next byte (POLL, 59): %d\n"
; 19: stdout, 20: print, 21: show

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21

    PUSH_MARK
    CONST_U8 7
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_U8 255
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_S16 -1
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_S16 32767
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_S16 -32767
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM 200
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM 255
    TAG_OF
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM 3
    PUSH
    CONST_ATOM_3
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    TAG_OF
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_1
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_2
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_3
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_4
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_5
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_6
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_7
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_8
    TAG_OF
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    CONST_ATOM_9
    TAG_OF
    ADD_INT
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    GLOBAL_SET 80
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 80
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 0
    PUSH
    GET_FIELD_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    BREAKPOINT
    POLL
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

print:                   ; 0: s
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    RETURN

show:                    ; 0: format
    TAKE_ARG             ; 0: n, 1: format
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 20
