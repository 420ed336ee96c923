; Structural comparison and hashing: compare gives the difference of what it
; meets first (integers, tags, bytes, sizes), floats compare as -1, 0 or 1
; (1 whenever a NaN is involved, unless the two are the same block),
; closures compare only with themselves or with blocks of another tag, and
; abstract blocks (nats, tag 252) not at all; long lists compare without
; deep recursion. hash_univ_param mixes integers with 65599 and tags, bytes
; and the bytes of floats with 19, within its count and limit.
.globals 130
.global 126 100000
.global 127 nan
.global 22 "compare 3 5: %d, "
.global 23 "abc abd: %d, "
.global 24 "ab abc: %d, "
.global 25 "[] [1]: %d\n"
.global 26 "(1, \"a\") (1, \"a\") in two blocks: equal %d, "
.global 27 "[1; 2; 3] [1; 2; 4]: lessthan %d, "
.global 28 "greaterequal %d\n"
.global 29 "1.0 2.0: compare %d\n"
.global 30 "nan 1.0 / 1.0 nan: equal %d"
.global 31 "/%d, "
.global 32 "notequal %d"
.global 33 "/%d, "
.global 34 "lessthan %d"
.global 35 "/%d, "
.global 36 "lessequal %d"
.global 37 "/%d, "
.global 38 "greaterthan %d"
.global 39 "/%d, "
.global 40 "greaterequal %d"
.global 41 "/%d\n"
.global 42 "nan itself: equal %d, "
.global 43 "two nan blocks: equal %d\n"
.global 44 "a closure with itself: %d, "
.global 45 "a closure and a block of tag 0: %d\n"
.global 46 "compare %d\n"
.global 47 "exception of tag %d, "
.global 48 "\n"
.global 49 "two lists of 100000 cells: equal %d\n"
.global 50 "hash_univ_param 10 10: 1 %d, "
.global 51 "atom 0 %d, "
.global 52 "a %d, "
.global 53 "ab %d, "
.global 54 "-1 %d\n"
.global 55 "  (1, 2) %d, "
.global 56 "1.0 %d, "
.global 57 "count 0: (1, 2) of tag 3 %d, "
.global 58 "limit 0: a %d\n"
.global 100 "abc"
.global 101 "abd"
.global 102 "ab"
.global 103 block 1 (1, atom 0)
.global 104 block 0 (1, "a")
.global 105 block 0 (1, "a")
.global 106 block 1 (1, block 1 (2, block 1 (3, atom 0)))
.global 107 block 1 (1, block 1 (2, block 1 (4, atom 0)))
.global 108 1.0
.global 109 2.0
.global 110 nan
.global 111 block 0 (1)
.global 112 "two closures: "
.global 113 "two nats: "
.global 114 "a"
.global 115 block 0 (1, 2)
.global 116 block 3 (1, 2)
; 19: stdout, 20: print, 21: show, 81: a nan, 82, 83: closures, 84, 85: nats,
; 86, 87: long lists, 88: counter, 90: try_compare

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE try_compare
    GLOBAL_SET 90
    GLOBAL_GET 127
    GLOBAL_SET 81        ; a second nan block (1.0 0.0 FLOAT_OP 3 would do too)
    MAKE_CLOSURE try_compare
    GLOBAL_SET 82
    MAKE_CLOSURE print
    GLOBAL_SET 83
    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 84
    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 85
    GLOBAL_GET 126
    GLOBAL_SET 88
    CONST_ATOM_0
    GLOBAL_SET 86
    CONST_ATOM_0
    GLOBAL_SET 87
build:                   ; two equal lists of 100000 cells
    GLOBAL_GET 86
    PUSH
    GLOBAL_GET 88
    MAKE_BLOCK_2 1
    GLOBAL_SET 86
    GLOBAL_GET 87
    PUSH
    GLOBAL_GET 88
    MAKE_BLOCK_2 1
    GLOBAL_SET 87
    GLOBAL_GET 88
    DEC_INT
    GLOBAL_SET 88
    CONST_INT 0
    PUSH
    GLOBAL_GET 88
    JUMP_IF_NE build

    PUSH_MARK
    CONST_INT 5
    PUSH
    CONST_INT 3
    PRIM compare
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 101
    PUSH
    GLOBAL_GET 100
    PRIM compare
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 100
    PUSH
    GLOBAL_GET 102
    PRIM compare
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 103
    PUSH
    CONST_ATOM_0
    PRIM compare
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 104
    PUSH
    GLOBAL_GET 105
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 107
    PUSH
    GLOBAL_GET 106
    PRIM lessthan
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 107
    PUSH
    GLOBAL_GET 106
    PRIM greaterequal
    TAG_OF
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 109
    PUSH
    GLOBAL_GET 108
    PRIM compare
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    GLOBAL_GET 110
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 108
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    GLOBAL_GET 110
    PRIM notequal
    TAG_OF
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 108
    PRIM notequal
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    GLOBAL_GET 110
    PRIM lessthan
    TAG_OF
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 108
    PRIM lessthan
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    GLOBAL_GET 110
    PRIM lessequal
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 108
    PRIM lessequal
    TAG_OF
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    GLOBAL_GET 110
    PRIM greaterthan
    TAG_OF
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 108
    PRIM greaterthan
    TAG_OF
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    GLOBAL_GET 110
    PRIM greaterequal
    TAG_OF
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 108
    PRIM greaterequal
    TAG_OF
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 110
    PUSH
    GLOBAL_GET 110
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 81
    PUSH
    GLOBAL_GET 110
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PUSH
    GLOBAL_GET 82
    PRIM compare
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 111
    PUSH
    GLOBAL_GET 82
    PRIM compare
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 112
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 83
    PUSH
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 113
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 85
    PUSH
    GLOBAL_GET 84
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 87
    PUSH
    GLOBAL_GET 86
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 114
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 102
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT -1
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 115
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 108
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 116
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 0
    PRIM hash_univ_param
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 114
    PUSH
    CONST_INT 0
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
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

; try_compare a b: prints compare a b, or the message of the exception.
try_compare:             ; 0: a
    TAKE_ARG             ; 0: b, 1: a
    PUSH_HANDLER refused
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM compare
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    RETURN
refused:                 ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 20
    RETURN
