; A callback that collects: get_next_char's refill function gives a young
; lexer buffer a fresh young text ("qrs") and runs a minor collection, which
; moves both. get_next_char must take the buffer back from its root after
; the callback: it then reads q, and the next call r. The exit status is
; 113 + 114 - 200 = 27.
.global 19 ""
    CONST_INT 0
    PUSH
    PUSH
    PUSH
    GLOBAL_GET 19
    PUSH
    MAKE_CLOSURE refill
    MAKE_BLOCK 5 0       ; refill, "", 0, 0, read_position 0: young
    BIND_LOCAL
    PRIM get_next_char   ; calls refill
    BIND_LOCAL           ; 0: the first byte, 1: the buffer
    GET_LOCAL_1
    PRIM get_next_char
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    CONST_INT -200
    ADD_INT              ; -200 + the sum
    PRIM sys_exit

refill:                  ; 0: the buffer
    CONST_INT 3
    PRIM create_string
    BIND_LOCAL           ; 0: the text, 1: the buffer
    CONST_INT 113
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    STRING_SET
    CONST_INT 114
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    STRING_SET
    CONST_INT 115
    PUSH
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    STRING_SET
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    SET_FIELD_1
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    SET_FIELD 4
    CONST_ATOM_0
    PRIM gc_minor
    CONST_INT 0
    PUSH
    CONST_INT 250
    MAKE_VECTOR          ; allocations over the old copies
    CONST_INT 0
    PUSH
    CONST_INT 250
    MAKE_VECTOR
    CONST_INT 0
    PUSH
    CONST_INT 250
    MAKE_VECTOR
    CONST_INT 0
    PUSH
    CONST_INT 250
    MAKE_VECTOR
    RETURN
