; The argument stack grown from inside a primitive: each of 4000 nested
; calls leaves 200 words on the argument stack while it calls
; available_primitives, whose array builder makes room for its 125
; temporary results by growing the stack itself when it is short of them
; (here at a depth of about 3770, before the stack check on function entry
; would grow it). The 200 words must survive the move (each level adds them
; up: 20100), and the handler pushed before the move must find its
; argument stack again (the word 99 on top).
;   level n = if n = 0 then raise Done
;             else (push 1 .. 200; available_primitives (); pop and add
;                   the 200 words; level (n-1))
.globals 40
.global 22 "sum of the words: %d, "
.global 23 "arrays of 125 names: %d, "
.global 24 "word below the handler: %d\n"
; 19: stdout, 20: print, 21: show, 30: counter, 31: sum, 32: arrays, 33: level

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE level
    GLOBAL_SET 33
    CONST_INT 0
    GLOBAL_SET 31
    CONST_INT 0
    GLOBAL_SET 32
    CONST_INT 99
    PUSH
    PUSH_HANDLER done
    PUSH_MARK
    CONST_INT 4000
    PUSH_CALL_GLOBAL 33
    HALT                 ; not reached
done:
    PUSH_MARK
    GLOBAL_GET 31
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 32
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

level:                   ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_NE go_on
    CONST_ATOM 8
    RAISE
go_on:
    CONST_INT 200
    GLOBAL_SET 30
push_words:              ; push 200 .. 1
    GLOBAL_GET 30
    PUSH
    GLOBAL_GET 30
    DEC_INT
    GLOBAL_SET 30
    CONST_INT 0
    PUSH
    GLOBAL_GET 30
    JUMP_IF_NE push_words
    CONST_ATOM_0
    PRIM available_primitives
    VECTOR_LENGTH
    PUSH
    CONST_INT 125
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 32
    ADD_INT
    GLOBAL_SET 32
    CONST_INT 200
    GLOBAL_SET 30
pop_words:
    POP
    PUSH
    GLOBAL_GET 31
    ADD_INT
    GLOBAL_SET 31
    GLOBAL_GET 30
    DEC_INT
    GLOBAL_SET 30
    CONST_INT 0
    PUSH
    GLOBAL_GET 30
    JUMP_IF_NE pop_words
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 33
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
