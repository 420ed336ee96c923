; Heap control: gc_get, gc_set (its messages once it has made the collector
; verbose; the minor heap size through gc_set is in bytes, so 0 becomes 4096
; bytes, 1024 words; an overhead of 0 becomes 1; 63488 words of increment stay
; 253952 bytes, 248k; replacing the minor heap empties it first, with one
; minor collection and its major slice, a marking one since this is the
; first), gc_set of gc_get's record (changes and prints nothing), gc_stat
; (words allocated: gc_stat's own record, 14 words, and a block of 10 fields,
; 11; a minor collection in gc_minor; completed cycles in gc_major and
; gc_full_major; the walk's counts add up to the heap size), gc_minor,
; gc_major and gc_full_major.
.globals 100
.global 22 "at start, gc_get: minor %d, "
.global 23 "increment %d, "
.global 24 "overhead %d, "
.global 25 "verbose %d\n"
.global 26 "after gc_set (0, 63488, 0, true), gc_get: minor %d, "
.global 27 "increment %d, "
.global 28 "overhead %d, "
.global 29 "verbose %d\n"
.global 30 "after gc_set (8192, 63488, 50, false), gc_get: minor %d, "
.global 31 "increment %d, "
.global 32 "overhead %d, "
.global 33 "verbose %d\n"
.global 34 "gc_stat: words allocated between two records: %d, "
.global 35 "minor collections in gc_minor: %d\n"
.global 36 "  gc_major: a cycle completed: %d, "
.global 37 "gc_full_major: two cycles completed: %d\n"
.global 38 "  heap words = used + free + fragments: %d, "
.global 39 "chunks %d, "
.global 40 "largest free block within the free words: %d\n"
.global 90 63488
; 19: stdout, 20: print, 21: show, 80, 81: statistics records

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_0
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_1
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_2
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_3
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    CONST_ATOM_1
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 90
    PUSH
    CONST_INT 0
    MAKE_BLOCK_4 0
    PRIM gc_set

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_0
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_1
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_2
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_3
    TAG_OF
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    CONST_ATOM_0
    PRIM gc_get
    PRIM gc_set

    CONST_ATOM_0
    PUSH
    CONST_INT 50
    PUSH
    GLOBAL_GET 90
    PUSH
    CONST_INT 8192
    MAKE_BLOCK_4 0
    PRIM gc_set

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_0
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_1
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_2
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_get
    GET_FIELD_3
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 80
    CONST_INT 0
    PUSH
    PUSH
    PUSH
    PUSH
    PUSH
    PUSH
    PUSH
    PUSH
    PUSH
    MAKE_BLOCK 10 0
    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 81

    PUSH_MARK
    GLOBAL_GET 80
    GET_FIELD_0
    PUSH
    GLOBAL_GET 81
    GET_FIELD_0
    SUB_INT
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 80
    CONST_ATOM_0
    PRIM gc_minor
    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 81

    PUSH_MARK
    GLOBAL_GET 80
    GET_FIELD_3
    PUSH
    GLOBAL_GET 81
    GET_FIELD_3
    SUB_INT
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 80
    CONST_ATOM_0
    PRIM gc_major
    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 81

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    GET_FIELD 4
    PUSH
    GLOBAL_GET 81
    GET_FIELD 4
    SUB_INT
    GE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 80
    CONST_ATOM_0
    PRIM gc_full_major
    CONST_ATOM_0
    PRIM gc_stat
    GLOBAL_SET 81

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 80
    GET_FIELD 4
    PUSH
    GLOBAL_GET 81
    GET_FIELD 4
    SUB_INT
    GE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 81
    GET_FIELD 12
    PUSH
    GLOBAL_GET 81
    GET_FIELD 9
    PUSH
    GLOBAL_GET 81
    GET_FIELD 7
    ADD_INT
    ADD_INT
    PUSH
    GLOBAL_GET 81
    GET_FIELD 5
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 81
    GET_FIELD 6
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 81
    GET_FIELD 9
    PUSH
    GLOBAL_GET 81
    GET_FIELD 11
    LE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 40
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
