; Nested activations through a callback: get_next_char applies the lexer
; buffer's refill function (field 0) when read_position (field 4) has
; reached the end of lex_text (field 1).
; - refill_xyz puts "xyz" in the buffer: the next byte is x, and the
;   argument stack is as before the call (the word 99 on top).
; - raise_7 raises Found 7 (tag 8) with no handler of its own: main's
;   handler, outside the primitive, gets it, with its locals and argument
;   stack back.
; - catch_inside raises and catches inside the callback, then refills
;   with "inside".
; - reraise catches, then raises Found (k + 1): main's handler gets it.
; - own_after_growth recurses 10000 deep inside its own protected region
;   (the return stack moves) and raises: its own handler still catches it
;   and refills with "inside";
; - raise_after_growth recurses 20000 deep (the stack moves again) and
;   raises with no handler: main's handler gets it.
.globals 60
.global 22 "read %d "
.global 23 "%d "
.global 24 "%d\n"
.global 25 "after the callback, the word on top: %d\n"
.global 26 "main's handler: Found %d, "
.global 27 "local %d, "
.global 28 "word %d\n"
.global 29 "abc"
.global 30 "xyz"
.global 31 "inside"
.global 32 20000
; 19: stdout, 20: print, 21: show, 40: sum, 41: the lexer buffer,
; 50: try_refill

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE sum
    GLOBAL_SET 40
    MAKE_CLOSURE try_refill
    GLOBAL_SET 50

    ; The buffer: refill_xyz, "abc", 0, 0, read_position 0.
    CONST_INT 0
    PUSH
    PUSH
    PUSH
    GLOBAL_GET 29
    PUSH
    MAKE_CLOSURE refill_xyz
    MAKE_BLOCK 5 0
    GLOBAL_SET 41
    CONST_INT 99
    PUSH
    PUSH_MARK
    GLOBAL_GET 41
    PRIM get_next_char
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 41
    PRIM get_next_char
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 41
    PRIM get_next_char
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 41
    PRIM get_next_char   ; calls refill_xyz
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    MAKE_CLOSURE raise_7
    PUSH_CALL_GLOBAL 50
    PUSH_MARK
    MAKE_CLOSURE catch_inside
    PUSH_CALL_GLOBAL 50
    PUSH_MARK
    MAKE_CLOSURE reraise
    PUSH_CALL_GLOBAL 50
    PUSH_MARK
    MAKE_CLOSURE own_after_growth
    PUSH_CALL_GLOBAL 50
    PUSH_MARK
    MAKE_CLOSURE raise_after_growth
    PUSH_CALL_GLOBAL 50
    GLOBAL_GET 19
    PRIM flush
    HALT

; try_refill f: empties the buffer, makes f its refill function and reads
; one byte under a handler; prints the byte, or what the handler got.
try_refill:              ; 0: f
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 41
    SET_FIELD_0
    GLOBAL_GET 41
    GET_FIELD_1
    STRING_LENGTH
    PUSH
    GLOBAL_GET 41
    SET_FIELD 4          ; read_position at the end of the text
    CONST_INT 5
    BIND_LOCAL           ; 0: 5, 1: f
    CONST_INT 77
    PUSH
    PUSH_HANDLER try_caught
    CONST_INT 1000
    BIND_LOCAL
    PUSH_MARK
    GLOBAL_GET 41
    PRIM get_next_char
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 41
    PRIM get_next_char
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    POP                  ; 77
    RETURN
try_caught:              ; 0: the exception, 1: 5, 2: f
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    RETURN

refill_xyz:              ; 0: the buffer
    GLOBAL_GET 30
    PUSH
    GET_LOCAL_0
    SET_FIELD_1
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    SET_FIELD 4
    RETURN

raise_7:                 ; 0: the buffer
    CONST_INT 7
    MAKE_BLOCK_1 8
    RAISE

catch_inside:            ; 0: the buffer
    PUSH_HANDLER inside_caught
    CONST_INT 1
    MAKE_BLOCK_1 8
    RAISE
inside_caught:           ; 0: the exception, 1: the buffer
    GLOBAL_GET 31
    PUSH
    GET_LOCAL_1
    SET_FIELD_1
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    SET_FIELD 4
    RETURN

reraise:                 ; 0: the buffer
    PUSH_HANDLER reraise_caught
    CONST_INT 10
    MAKE_BLOCK_1 8
    RAISE
reraise_caught:          ; 0: Found 10
    GET_LOCAL_0
    GET_FIELD_0
    INC_INT
    MAKE_BLOCK_1 8
    RAISE

own_after_growth:        ; 0: the buffer
    PUSH_HANDLER own_caught
    PUSH_MARK
    CONST_INT 10000
    PUSH_CALL_GLOBAL 40
    MAKE_BLOCK_1 8       ; Found 50005000
    RAISE
own_caught:              ; 0: the exception, 1: the buffer
    GLOBAL_GET 31
    PUSH
    GET_LOCAL_1
    SET_FIELD_1
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    SET_FIELD 4
    RETURN

raise_after_growth:      ; 0: the buffer
    PUSH_MARK
    GLOBAL_GET 32        ; 20000
    PUSH_CALL_GLOBAL 40
    MAKE_BLOCK_1 8       ; Found 200010000
    RAISE

sum:                     ; 0: n; sum n = if n = 0 then 0 else n + sum (n-1)
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ sum_zero
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 40
    PUSH
    GET_LOCAL_0
    ADD_INT
    RETURN
sum_zero:
    CONST_INT 0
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
