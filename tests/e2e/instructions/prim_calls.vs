; The primitive-call instructions: PRIM_CALL_1 .. PRIM_CALL_5 pass acc as the
; first argument and the top words of the argument stack as the next ones
; (top first), PRIM_CALL_N passes acc and the top words as an array; each
; pops exactly its arguments (the word 99 pushed before them is on top
; afterwards). The nats: A = (5, 7) and B = (9), digits low first; s is the
; string "....".
.globals 90
.global 62 "...."
.global 63 "abcdef"
.global 22 "PRIM_CALL_1 is_printable 65: %d, above "
.global 23 "%d\n"
.global 24 "PRIM_CALL_2 compare 1 2: %d, above "
.global 25 "%d\n"
.global 26 "PRIM_CALL_3 set_digit_nat A 1 7: %d, above "
.global 27 "%d\n"
.global 28 "PRIM_CALL_2 nth_digit_nat A 1: %d, above "
.global 29 "%d\n"
.global 30 "PRIM_CALL_4 fill_string s 1 2 'x': unit %d, above "
.global 31 "%d\n"
.global 32 "PRIM_CALL_5 blit_string abcdef 3 s 0 2: unit %d, above "
.global 33 "%d\n"
.global 34 "\n"
.global 35 "PRIM_CALL_N 6 compare_nat A 1 1 B 0 1: %d, above "
.global 36 "%d\n"
.global 37 "PRIM_CALL_N 6 compare_nat B 0 1 A 1 1: %d, above "
.global 38 "%d\n"
.global 39 "PRIM_CALL_N 6 compare_nat A 0 2 B 0 1: %d, above "
.global 40 "%d\n"
.global 41 "PRIM_CALL_N 6 compare_nat A 0 1 B 0 1: %d, above "
.global 42 "%d\n"
; 19: stdout, 20: print, 21: show, 60: A, 61: B, 62: s, 63: "abcdef"

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21

    CONST_INT 2
    PRIM create_nat
    GLOBAL_SET 60        ; A = (5, 7)
    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 60
    PRIM set_digit_nat
    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 61        ; B = (9)
    CONST_INT 9
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 61
    PRIM set_digit_nat

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 65
    PRIM_CALL_1 is_printable
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 1
    PRIM_CALL_2 compare
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 7
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 60
    PRIM_CALL_3 set_digit_nat
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 60
    PRIM_CALL_2 nth_digit_nat
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 120
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 62
    PRIM_CALL_4 fill_string
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 62
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 63
    PRIM_CALL_5 blit_string
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 62
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 20

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 61
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 60
    PRIM_CALL_N 6 compare_nat
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 60
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 61
    PRIM_CALL_N 6 compare_nat
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 61
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 60
    PRIM_CALL_N 6 compare_nat
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 61
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 60
    PRIM_CALL_N 6 compare_nat
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 42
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
