; Float instructions: FLOAT_OP 0 to 5 (IEEE results for a zero divisor),
; INT_OF_FLOAT (truncation toward zero to 32 bits, then 2t+1 modulo 2^32;
; outside the 32-bit range and NaN give the integer 0) and the float
; comparisons, all false with a NaN except NE_FLOAT. In "OP a b", a is acc
; and b the popped operand. fsum adds 1.0 ten thousand times, each FLOAT_OP
; allocating, so that collections run between float operations.
.globals 160
.global 22 "FLOAT_OP 0: 7 %g, "
.global 23 "-3 %g, "
.global 24 "max %.10g\n"
.global 25 "FLOAT_OP 1: 2.5 %g, "
.global 26 "0.0 %g\n"
.global 27 "FLOAT_OP 2: 1.5 2.25 %g\n"
.global 28 "FLOAT_OP 3: 10.0 4.0 %g\n"
.global 29 "FLOAT_OP 4: 1.5 -2.0 %g\n"
.global 30 "FLOAT_OP 5: 1.0 4.0 %g, "
.global 31 "1.0 0.0 %g, "
.global 32 "-1.0 0.0 %g, "
.global 33 "1.0 -0.0 %g\n"
.global 34 "0.0 / 0.0 is not equal to itself: %d\n"
.global 35 "INT_OF_FLOAT: 3.99 %d, "
.global 36 "-3.99 %d, "
.global 37 "1e10 %d, "
.global 38 "nan %d\n"
.global 39 "2147483647.0 %d, "
.global 40 "1073741824.0 %d, "
.global 41 "1073741823.9 %d, "
.global 42 "-1073741825.0 %d\n"
.global 43 "-2147483648.0 %d, "
.global 44 "-2147483649.0 %d, "
.global 45 "2147483648.0 %d\n"
.global 46 "1.0 2.0: EQ %d "
.global 47 "NE %d "
.global 48 "LT %d "
.global 49 "GT %d "
.global 50 "LE %d "
.global 51 "GE %d\n"
.global 52 "2.0 2.0: EQ %d "
.global 53 "NE %d "
.global 54 "LT %d "
.global 55 "GT %d "
.global 56 "LE %d "
.global 57 "GE %d\n"
.global 58 "nan nan: EQ %d "
.global 59 "NE %d "
.global 60 "LT %d "
.global 61 "GT %d "
.global 62 "LE %d "
.global 63 "GE %d\n"
.global 64 "nan 1.0: EQ %d "
.global 65 "NE %d "
.global 66 "LT %d "
.global 67 "GT %d "
.global 68 "LE %d "
.global 69 "GE %d\n"
.global 70 "1.0 nan: EQ %d "
.global 71 "NE %d "
.global 72 "LT %d "
.global 73 "GT %d "
.global 74 "LE %d "
.global 75 "GE %d\n"
.global 76 "0.0 -0.0: EQ %d "
.global 77 "NE %d "
.global 78 "LT %d "
.global 79 "GT %d "
.global 80 "LE %d "
.global 81 "GE %d\n"
.global 82 "-inf inf: EQ %d "
.global 83 "NE %d "
.global 84 "LT %d "
.global 85 "GT %d "
.global 86 "LE %d "
.global 87 "GE %d\n"
.global 88 "fsum 10000 0.0 = %g\n"
.global 130 1073741823
.global 131 2.5
.global 132 0.0
.global 133 2.25
.global 134 1.5
.global 135 4.0
.global 136 10.0
.global 137 -2.0
.global 138 1.0
.global 139 -1.0
.global 140 -0.0
.global 141 3.99
.global 142 -3.99
.global 143 1e10
.global 144 nan
.global 145 2147483647.0
.global 146 1073741824.0
.global 147 1073741823.9
.global 148 -1073741825.0
.global 149 -2147483648.0
.global 150 -2147483649.0
.global 151 2147483648.0
.global 152 2.0
.global 153 inf
.global 154 -inf
; 19: stdout, 20: print, 21: show, 129: fsum

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE fsum
    GLOBAL_SET 129

    PUSH_MARK
    CONST_INT 7
    FLOAT_OP 0
    PUSH
    GLOBAL_GET 22
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT -3
    FLOAT_OP 0
    PUSH
    GLOBAL_GET 23
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 130
    FLOAT_OP 0
    PUSH
    GLOBAL_GET 24
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 131
    FLOAT_OP 1
    PUSH
    GLOBAL_GET 25
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 132
    FLOAT_OP 1
    PUSH
    GLOBAL_GET 26
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 133
    PUSH
    GLOBAL_GET 134
    FLOAT_OP 2
    PUSH
    GLOBAL_GET 27
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 135
    PUSH
    GLOBAL_GET 136
    FLOAT_OP 3
    PUSH
    GLOBAL_GET 28
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 137
    PUSH
    GLOBAL_GET 134
    FLOAT_OP 4
    PUSH
    GLOBAL_GET 29
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 135
    PUSH
    GLOBAL_GET 138
    FLOAT_OP 5
    PUSH
    GLOBAL_GET 30
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 132
    PUSH
    GLOBAL_GET 138
    FLOAT_OP 5
    PUSH
    GLOBAL_GET 31
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 132
    PUSH
    GLOBAL_GET 139
    FLOAT_OP 5
    PUSH
    GLOBAL_GET 32
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 138
    FLOAT_OP 5
    PUSH
    GLOBAL_GET 33
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 132
    PUSH
    GLOBAL_GET 132
    FLOAT_OP 5
    PUSH
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 141
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 142
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 143
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 145
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 146
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 147
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 148
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 149
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 150
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 151
    INT_OF_FLOAT
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 138
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 138
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 138
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 138
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 138
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 138
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 152
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 152
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 152
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 152
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 152
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 152
    PUSH
    GLOBAL_GET 152
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 144
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 58
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 144
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 59
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 144
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 60
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 144
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 61
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 144
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 62
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 144
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 63
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 138
    PUSH
    GLOBAL_GET 144
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 64
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 138
    PUSH
    GLOBAL_GET 144
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 65
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 138
    PUSH
    GLOBAL_GET 144
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 66
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 138
    PUSH
    GLOBAL_GET 144
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 67
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 138
    PUSH
    GLOBAL_GET 144
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 68
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 138
    PUSH
    GLOBAL_GET 144
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 69
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 138
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 70
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 138
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 71
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 138
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 72
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 138
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 73
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 138
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 74
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 144
    PUSH
    GLOBAL_GET 138
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 75
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 132
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 76
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 132
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 77
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 132
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 78
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 132
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 79
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 132
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 80
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH
    GLOBAL_GET 132
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 154
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 154
    NE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 83
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 154
    LT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 84
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 154
    GT_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 85
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 154
    LE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 86
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 154
    GE_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 87
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    GLOBAL_GET 132
    PUSH
    CONST_INT 10000
    PUSH
    GLOBAL_GET 129
    CALL
    PUSH
    GLOBAL_GET 88
    PRIM format_float
    PUSH_CALL_GLOBAL 20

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

fsum:                    ; 0: n; fsum n acc = if n = 0 then acc else fsum (n-1) (acc +. 1.0)
    TAKE_ARG             ; 0: acc, 1: n
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ fsum_done
    GLOBAL_GET 138
    PUSH
    GET_LOCAL_0
    FLOAT_OP 2
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH
    GLOBAL_GET 129
    TAIL_CALL
fsum_done:
    GET_LOCAL_0
    RETURN
