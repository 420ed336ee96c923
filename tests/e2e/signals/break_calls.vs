; With the break enabled (sys_catch_break true), SIGINT during a loop of
; calls raises the break exception, atom 6, at the next poll point (a
; function entry or return); the handler pushed around the loop gets it
; with its local (5) and the argument stack as it was (the word 77 on top).
;   spin n = spin (id n + 1)
.globals 30
.global 22 "ready\n"
.global 23 "break caught: atom 6: %d, "
.global 24 "local %d, "
.global 25 "word %d\n"
; 19: stdout, 20: print, 21: show, 26: spin, 27: id

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE spin
    GLOBAL_SET 26
    MAKE_CLOSURE id
    GLOBAL_SET 27
    CONST_ATOM_1
    PRIM sys_catch_break
    CONST_INT 5
    BIND_LOCAL
    CONST_INT 77
    PUSH
    PUSH_HANDLER caught
    PUSH_MARK
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 20  ; the runner sends SIGINT once it has read this
    GLOBAL_GET 19
    PRIM flush
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 26  ; never returns
caught:                  ; 0: the exception, 1: 5
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_6
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

spin:                    ; 0: n
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 27
    INC_INT
    PUSH
    GLOBAL_GET 26
    TAIL_CALL
id:                      ; 0: x
    GET_LOCAL_0
    RETURN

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
