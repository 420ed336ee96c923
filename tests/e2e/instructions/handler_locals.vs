; The code a handler protects reads the locals it had before PUSH_HANDLER
; from a copy of them: with one, three, four, five, eight and nine locals
; (the copy is made whole up to eight, word by word beyond), it shows them
; as the digits of one number, the highest local first. A handler pushed
; with no local comes first, showing 0.
.globals 22
.global 20 "%d\n"
; 19: the standard output channel, 21: show

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    PUSH_HANDLER h0
    CONST_INT 0
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h0:
    CONST_INT 1
    BIND_LOCAL           ; local 0: 1
    PUSH_HANDLER h1
    GET_LOCAL_0
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h1:
    CONST_INT 2
    BIND_LOCAL
    CONST_INT 3
    BIND_LOCAL           ; locals 0 to 2: 3 down to 1
    PUSH_HANDLER h3
    GET_LOCAL_2
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h3:
    CONST_INT 4
    BIND_LOCAL           ; locals 0 to 3: 4 down to 1
    PUSH_HANDLER h4
    GET_LOCAL_3
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h4:
    CONST_INT 5
    BIND_LOCAL           ; locals 0 to 4: 5 down to 1
    PUSH_HANDLER h5
    GET_LOCAL_4
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_3
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h5:
    CONST_INT 6
    BIND_LOCAL
    CONST_INT 7
    BIND_LOCAL
    CONST_INT 8
    BIND_LOCAL           ; locals 0 to 7: 8 down to 1
    PUSH_HANDLER h8
    GET_LOCAL 7
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL 6
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_5
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_4
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_3
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h8:
    CONST_INT 9
    BIND_LOCAL           ; locals 0 to 8: 9 down to 1
    PUSH_HANDLER h9
    GET_LOCAL 8
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL 7
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL 6
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_5
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_4
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_3
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP_HANDLER
h9:
    GLOBAL_GET 19
    PRIM flush
    HALT

show:                    ; 0: an integer, printed with its line end
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_int
    BIND_LOCAL
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    CONST_ATOM_0
    RETURN
