; Integer instructions on the words 2n+1: 32-bit word arithmetic that wraps,
; so results are taken modulo 2^31 (max = 1073741823, min = -1073741824);
; division truncates toward zero and the remainder has the sign of the
; dividend; shift counts are taken modulo 32. In "OP a b", a is acc and b
; the popped operand.
.globals 130
.global 22 "NEG_INT 5: %d, "
.global 23 "NEG_INT min: %d\n"
.global 24 "INC_INT max: %d, "
.global 25 "DEC_INT min: %d\n"
.global 26 "ADD_INT max 1: %d, "
.global 27 "ADD_INT -7 3: %d\n"
.global 28 "SUB_INT min 1: %d, "
.global 29 "SUB_INT 3 10: %d\n"
.global 30 "MUL_INT 12345 -6789: %d, "
.global 31 "MUL_INT 40000 40000: %d, "
.global 32 "MUL_INT -1 min: %d\n"
.global 33 "DIV_INT -7 2: %d, "
.global 34 "MOD_INT -7 2: %d, "
.global 35 "DIV_INT 7 -2: %d, "
.global 36 "MOD_INT 7 -2: %d, "
.global 37 "DIV_INT -7 -2: %d, "
.global 38 "MOD_INT -7 -2: %d\n"
.global 39 "DIV_INT min -1: %d, "
.global 40 "MOD_INT min -1: %d, "
.global 41 "DIV_INT max 1: %d\n"
.global 42 "AND_INT -6 13: %d, "
.global 43 "OR_INT -6 13: %d, "
.global 44 "XOR_INT -6 13: %d, "
.global 45 "XOR_INT 5 5: %d\n"
.global 46 "SHL_INT 1 33: %d, "
.global 47 "SHL_INT 3 30: %d, "
.global 48 "SHL_INT -3 4: %d\n"
.global 49 "ASR_INT -16 2: %d, "
.global 50 "ASR_INT -16 33: %d, "
.global 51 "ASR_INT -1 30: %d, "
.global 52 "ASR_INT 1000 3: %d\n"
.global 53 "LSR_INT -1 1: %d, "
.global 54 "LSR_INT -1 0: %d, "
.global 55 "LSR_INT -8 1: %d, "
.global 56 "LSR_INT 1000 3: %d\n"
.global 57 "LT_INT min max: %d, "
.global 58 "GT_INT min max: %d\n"
.global 120 -1073741824
.global 121 1073741823
.global 122 40000
; 19: stdout, 20: print, 21: show

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21

    PUSH_MARK
    CONST_INT 5
    NEG_INT
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 120
    NEG_INT
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 121
    INC_INT
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 120
    DEC_INT
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 121
    ADD_INT
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -7
    ADD_INT
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 120
    SUB_INT
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 10
    PUSH
    CONST_INT 3
    SUB_INT
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -6789
    PUSH
    CONST_INT 12345
    MUL_INT
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 122
    PUSH
    GLOBAL_GET 122
    MUL_INT
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 120
    PUSH
    CONST_INT -1
    MUL_INT
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT -7
    DIV_INT
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT -7
    MOD_INT
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -2
    PUSH
    CONST_INT 7
    DIV_INT
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -2
    PUSH
    CONST_INT 7
    MOD_INT
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -2
    PUSH
    CONST_INT -7
    DIV_INT
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -2
    PUSH
    CONST_INT -7
    MOD_INT
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -1
    PUSH
    GLOBAL_GET 120
    DIV_INT
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -1
    PUSH
    GLOBAL_GET 120
    MOD_INT
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 121
    DIV_INT
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 13
    PUSH
    CONST_INT -6
    AND_INT
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 13
    PUSH
    CONST_INT -6
    OR_INT
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 13
    PUSH
    CONST_INT -6
    XOR_INT
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    CONST_INT 5
    XOR_INT
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 33
    PUSH
    CONST_INT 1
    SHL_INT
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 30
    PUSH
    CONST_INT 3
    SHL_INT
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 4
    PUSH
    CONST_INT -3
    SHL_INT
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT -16
    ASR_INT
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 33
    PUSH
    CONST_INT -16
    ASR_INT
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 30
    PUSH
    CONST_INT -1
    ASR_INT
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 1000
    ASR_INT
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT -1
    LSR_INT
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT -1
    LSR_INT
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT -8
    LSR_INT
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 1000
    LSR_INT
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 121
    PUSH
    GLOBAL_GET 120
    LT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 121
    PUSH
    GLOBAL_GET 120
    GT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 58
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
