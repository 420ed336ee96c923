; Control flow: the conditional jumps (any tag but 0 is true; the integer
; comparisons are of signed words), POP_JUMP_IF_FALSE (which also pops into
; acc), JUMP_IF_NOT_TAG, the comparisons that give booleans, NOT, and
; RANGE_CHECK with JUMP_TABLE. Each jump prints 1 when taken.
;   classify x (l = 3, h = 5): below l: x + 1000; above h: x + 2000;
;   else through the table: index 0: 10, 1: 21, 2: 32 (acc + 10, 20, 30)
.globals 120
.global 22 "JUMP: %d\n"
.global 23 "JUMP_IF_TRUE: atom 3 %d, "
.global 24 "atom 0 %d, "
.global 25 "block of tag 0 %d, "
.global 26 "block of tag 2 %d\n"
.global 27 "JUMP_IF_FALSE: atom 0 %d, "
.global 28 "atom 1 %d\n"
.global 29 "JUMP_IF_NOT_TAG 4: block of tag 4 %d, "
.global 30 "block of tag 5 %d, "
.global 31 "atom 4 %d\n"
.global 32 "POP_JUMP_IF_FALSE: false over 42 %d, "
.global 33 "true over 43 %d\n"
.global 34 "JUMP_IF_EQ: 3 3 %d, "
.global 35 "-5 3 %d, "
.global 36 "3 -5 %d\n"
.global 37 "JUMP_IF_NE: 3 3 %d, "
.global 38 "-5 3 %d, "
.global 39 "3 -5 %d\n"
.global 40 "JUMP_IF_LT: 3 3 %d, "
.global 41 "-5 3 %d, "
.global 42 "3 -5 %d\n"
.global 43 "JUMP_IF_GT: 3 3 %d, "
.global 44 "-5 3 %d, "
.global 45 "3 -5 %d\n"
.global 46 "JUMP_IF_LE: 3 3 %d, "
.global 47 "-5 3 %d, "
.global 48 "3 -5 %d\n"
.global 49 "JUMP_IF_GE: 3 3 %d, "
.global 50 "-5 3 %d, "
.global 51 "3 -5 %d\n"
.global 52 "EQ: 3 3 %d, "
.global 53 "-5 3 %d, "
.global 54 "3 -5 %d\n"
.global 55 "NE: 3 3 %d, "
.global 56 "-5 3 %d, "
.global 57 "3 -5 %d\n"
.global 58 "LT_INT: 3 3 %d, "
.global 59 "-5 3 %d, "
.global 60 "3 -5 %d\n"
.global 61 "GT_INT: 3 3 %d, "
.global 62 "-5 3 %d, "
.global 63 "3 -5 %d\n"
.global 64 "LE_INT: 3 3 %d, "
.global 65 "-5 3 %d, "
.global 66 "3 -5 %d\n"
.global 67 "GE_INT: 3 3 %d, "
.global 68 "-5 3 %d, "
.global 69 "3 -5 %d\n"
.global 70 "EQ of a block and itself: %d, "
.global 71 "of two equal blocks: %d\n"
.global 72 "NOT: atom 0 %d, "
.global 73 "atom 1 %d, "
.global 74 "atom 5 %d\n"
.global 75 "classify: -100 -> %d, "
.global 76 "2 -> %d, "
.global 77 "3 -> %d, "
.global 78 "4 -> %d, "
.global 79 "5 -> %d, "
.global 80 "6 -> %d, "
.global 81 "1000 -> %d\n"
; 19: stdout, 20: print, 21: show, 119: classify

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE classify
    GLOBAL_SET 119

    PUSH_MARK
    JUMP taken1
    CONST_INT 0
    JUMP join1
taken1:
    CONST_INT 1
join1:
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_3
    JUMP_IF_TRUE taken2
    CONST_INT 0
    JUMP join2
taken2:
    CONST_INT 1
join2:
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    JUMP_IF_TRUE taken3
    CONST_INT 0
    JUMP join3
taken3:
    CONST_INT 1
join3:
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    MAKE_BLOCK_1 0
    JUMP_IF_TRUE taken4
    CONST_INT 0
    JUMP join4
taken4:
    CONST_INT 1
join4:
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    MAKE_BLOCK_1 2
    JUMP_IF_TRUE taken5
    CONST_INT 0
    JUMP join5
taken5:
    CONST_INT 1
join5:
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    JUMP_IF_FALSE taken6
    CONST_INT 0
    JUMP join6
taken6:
    CONST_INT 1
join6:
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_1
    JUMP_IF_FALSE taken7
    CONST_INT 0
    JUMP join7
taken7:
    CONST_INT 1
join7:
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    MAKE_BLOCK_1 4
    JUMP_IF_NOT_TAG 4 taken8
    CONST_INT 0
    JUMP join8
taken8:
    CONST_INT 1
join8:
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    MAKE_BLOCK_1 5
    JUMP_IF_NOT_TAG 4 taken9
    CONST_INT 0
    JUMP join9
taken9:
    CONST_INT 1
join9:
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_4
    JUMP_IF_NOT_TAG 4 taken10
    CONST_INT 0
    JUMP join10
taken10:
    CONST_INT 1
join10:
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 42
    PUSH
    CONST_ATOM_0
    POP_JUMP_IF_FALSE pjf_taken0
    JUMP pjf_join0
pjf_taken0:
    PUSH
    CONST_INT 1000
    ADD_INT
pjf_join0:
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 43
    PUSH
    CONST_ATOM_1
    POP_JUMP_IF_FALSE pjf_taken1
    JUMP pjf_join1
pjf_taken1:
    PUSH
    CONST_INT 1000
    ADD_INT
pjf_join1:
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    JUMP_IF_EQ taken11
    CONST_INT 0
    JUMP join11
taken11:
    CONST_INT 1
join11:
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    JUMP_IF_EQ taken12
    CONST_INT 0
    JUMP join12
taken12:
    CONST_INT 1
join12:
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    JUMP_IF_EQ taken13
    CONST_INT 0
    JUMP join13
taken13:
    CONST_INT 1
join13:
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    JUMP_IF_NE taken14
    CONST_INT 0
    JUMP join14
taken14:
    CONST_INT 1
join14:
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    JUMP_IF_NE taken15
    CONST_INT 0
    JUMP join15
taken15:
    CONST_INT 1
join15:
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    JUMP_IF_NE taken16
    CONST_INT 0
    JUMP join16
taken16:
    CONST_INT 1
join16:
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    JUMP_IF_LT taken17
    CONST_INT 0
    JUMP join17
taken17:
    CONST_INT 1
join17:
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    JUMP_IF_LT taken18
    CONST_INT 0
    JUMP join18
taken18:
    CONST_INT 1
join18:
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    JUMP_IF_LT taken19
    CONST_INT 0
    JUMP join19
taken19:
    CONST_INT 1
join19:
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    JUMP_IF_GT taken20
    CONST_INT 0
    JUMP join20
taken20:
    CONST_INT 1
join20:
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    JUMP_IF_GT taken21
    CONST_INT 0
    JUMP join21
taken21:
    CONST_INT 1
join21:
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    JUMP_IF_GT taken22
    CONST_INT 0
    JUMP join22
taken22:
    CONST_INT 1
join22:
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    JUMP_IF_LE taken23
    CONST_INT 0
    JUMP join23
taken23:
    CONST_INT 1
join23:
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    JUMP_IF_LE taken24
    CONST_INT 0
    JUMP join24
taken24:
    CONST_INT 1
join24:
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    JUMP_IF_LE taken25
    CONST_INT 0
    JUMP join25
taken25:
    CONST_INT 1
join25:
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    JUMP_IF_GE taken26
    CONST_INT 0
    JUMP join26
taken26:
    CONST_INT 1
join26:
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    JUMP_IF_GE taken27
    CONST_INT 0
    JUMP join27
taken27:
    CONST_INT 1
join27:
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    JUMP_IF_GE taken28
    CONST_INT 0
    JUMP join28
taken28:
    CONST_INT 1
join28:
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    NE
    TAG_OF
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    NE
    TAG_OF
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    NE
    TAG_OF
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    LT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 58
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    LT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 59
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    LT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 60
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    GT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 61
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    GT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 62
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    GT_INT
    TAG_OF
    PUSH
    GLOBAL_GET 63
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    LE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 64
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    LE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 65
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    LE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 66
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    GE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 67
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT -5
    GE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 68
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -5
    PUSH
    CONST_INT 3
    GE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 69
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    MAKE_BLOCK_1 0
    PUSH
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 70
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    MAKE_BLOCK_1 0
    PUSH
    CONST_INT 1
    MAKE_BLOCK_1 0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 71
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 72
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_1
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 73
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_5
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 74
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT -100
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 75
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 76
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 77
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 4
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 78
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 79
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 6
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 80
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    PUSH_MARK
    CONST_INT 1000
    PUSH
    GLOBAL_GET 119
    CALL
    PUSH
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

classify:                ; 0: x
    GET_LOCAL_0
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 5
    RANGE_CHECK below above
    JUMP_TABLE case0 case1 case2
below:                   ; acc: x
    PUSH
    CONST_INT 1000
    ADD_INT
    RETURN
above:
    PUSH
    CONST_INT 2000
    ADD_INT
    RETURN
case0:                   ; acc: x - l
    PUSH
    CONST_INT 10
    ADD_INT
    RETURN
case1:
    PUSH
    CONST_INT 20
    ADD_INT
    RETURN
case2:
    PUSH
    CONST_INT 30
    ADD_INT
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
