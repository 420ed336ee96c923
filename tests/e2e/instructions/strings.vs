; String comparisons: each of EQ_STRING .. GE_STRING tests the sign of
; compare_strings (bytes compared as unsigned; a proper prefix sorts first).
; EQ compares the words: two equal strings in two blocks differ. In "a b", a
; is acc and b the popped operand.
.globals 120
.global 22 "abc abd: EQ %d "
.global 23 "NE %d "
.global 24 "LT %d "
.global 25 "GT %d "
.global 26 "LE %d "
.global 27 "GE %d\n"
.global 28 "abc ab: EQ %d "
.global 29 "NE %d "
.global 30 "LT %d "
.global 31 "GT %d "
.global 32 "LE %d "
.global 33 "GE %d\n"
.global 34 "ab abc: EQ %d "
.global 35 "NE %d "
.global 36 "LT %d "
.global 37 "GT %d "
.global 38 "LE %d "
.global 39 "GE %d\n"
.global 40 "abc abc: EQ %d "
.global 41 "NE %d "
.global 42 "LT %d "
.global 43 "GT %d "
.global 44 "LE %d "
.global 45 "GE %d\n"
.global 46 "empty empty: EQ %d "
.global 47 "NE %d "
.global 48 "LT %d "
.global 49 "GT %d "
.global 50 "LE %d "
.global 51 "GE %d\n"
.global 52 "empty a: EQ %d "
.global 53 "NE %d "
.global 54 "LT %d "
.global 55 "GT %d "
.global 56 "LE %d "
.global 57 "GE %d\n"
.global 58 "byte 200 d: EQ %d "
.global 59 "NE %d "
.global 60 "LT %d "
.global 61 "GT %d "
.global 62 "LE %d "
.global 63 "GE %d\n"
.global 64 "abc and a copy of it: EQ %d "
.global 65 "EQ_STRING %d\n"
.global 100 "abd"
.global 101 "abc"
.global 102 "ab"
.global 103 ""
.global 104 "a"
.global 105 "d"
.global 106 "\xC8"
.global 107 "abc"
; 19: stdout, 20: print, 21: show

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 101
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 101
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 101
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 101
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 101
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 101
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    GLOBAL_GET 101
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    GLOBAL_GET 101
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    GLOBAL_GET 101
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    GLOBAL_GET 101
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    GLOBAL_GET 101
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    GLOBAL_GET 101
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 102
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 102
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 102
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 102
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 102
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 102
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 101
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 101
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 101
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 101
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 101
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 101
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    GLOBAL_GET 103
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    GLOBAL_GET 103
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    GLOBAL_GET 103
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    GLOBAL_GET 103
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    GLOBAL_GET 103
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    GLOBAL_GET 103
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 103
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 103
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 103
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 103
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 103
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 103
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 105
    PUSH
    GLOBAL_GET 106
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 58
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 105
    PUSH
    GLOBAL_GET 106
    NE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 59
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 105
    PUSH
    GLOBAL_GET 106
    LT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 60
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 105
    PUSH
    GLOBAL_GET 106
    GT_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 61
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 105
    PUSH
    GLOBAL_GET 106
    LE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 62
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 105
    PUSH
    GLOBAL_GET 106
    GE_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 63
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 107
    PUSH
    GLOBAL_GET 101
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 64
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 107
    PUSH
    GLOBAL_GET 101
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 65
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
