; Vectors and strings: MAKE_VECTOR (count 0 gives atom 0 and still pops the
; initial value; up to 255 fields in the minor heap; 256, 300 and 1000 in
; the major heap, where a young initial value is promoted first so that
; every field holds the promoted block), VECTOR_LENGTH, VECTOR_GET,
; VECTOR_SET (a young value stored into an old vector survives the next
; minor collection), STRING_LENGTH, STRING_GET (bytes unsigned) and
; STRING_SET (the low 8 bits of the integer).
.globals 60
.global 22 "MAKE_VECTOR 0: atom 0: %d, "
.global 23 "word below the initial value: %d\n"
.global 24 "MAKE_VECTOR 5 7: length %d, "
.global 25 "field 4 = %d, "
.global 26 "after VECTOR_SET 2 8, field 2 = %d, "
.global 27 "the result is unit: %d\n"
.global 28 "MAKE_VECTOR %d of a young box: "
.global 29 "fields holding that box: %d, "
.global 30 "box content after a full collection: %d\n"
.global 31 "MAKE_VECTOR 300 5: fields holding 5: %d\n"
.global 32 "young value in an old vector after a minor collection: %d\n"
.global 33 "STRING_LENGTH: %d "
.global 34 "%d\n"
.global 35 "STRING_GET 1 of abcd: %d, "
.global 36 "STRING_GET 0 of byte 200: %d\n"
.global 37 "STRING_SET 300 then STRING_GET: %d, "
.global 38 "STRING_SET results in unit: %d\n"
.global 39 ""
.global 40 "abcd"
.global 41 "\xC8"
; 19: stdout, 20: print, 21: show, 45: count_same

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE count_same
    GLOBAL_SET 45

    ; MAKE_VECTOR 0 over the word 99.
    CONST_INT 99
    PUSH
    CONST_INT 1
    MAKE_BLOCK_1 0
    PUSH
    CONST_INT 0
    MAKE_VECTOR
    PUSH_MARK
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 7
    PUSH
    CONST_INT 5
    MAKE_VECTOR
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    VECTOR_GET
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    CONST_INT 8
    PUSH
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    BIND_LOCAL           ; 0: the result, 1: the vector
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_1
    VECTOR_GET
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCALS 2

    ; A young box of 123 as the initial value of 255, 256 and 1000 fields.
    PUSH_MARK
    CONST_INT 255
    PUSH
    MAKE_CLOSURE young_vector
    CALL
    PUSH_MARK
    CONST_INT 256
    PUSH
    MAKE_CLOSURE young_vector
    CALL
    PUSH_MARK
    CONST_INT 1000
    PUSH
    MAKE_CLOSURE young_vector
    CALL                 ; the 1000-field vector, old by now
    BIND_LOCAL

    CONST_INT 5
    PUSH
    CONST_INT 300
    MAKE_VECTOR
    BIND_LOCAL           ; 0: the 300-field vector, 1: the 1000-field one
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    CONST_INT 5
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 45
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL

    ; The 1000-field vector is old: VECTOR_SET a young box into it.
    CONST_INT 77
    MAKE_BLOCK_1 0
    PUSH
    CONST_INT 500
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    CONST_ATOM_0
    PRIM gc_minor
    CONST_INT 0
    MAKE_BLOCK_1 0       ; allocations over the emptied minor heap
    MAKE_BLOCK_1 0
    PUSH_MARK
    CONST_INT 500
    PUSH
    GET_LOCAL_0
    VECTOR_GET
    GET_FIELD_0
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL

    PUSH_MARK
    GLOBAL_GET 39
    STRING_LENGTH
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 40
    STRING_LENGTH
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 40
    STRING_GET
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 41
    STRING_GET
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21
    CONST_INT 3
    PRIM create_string
    BIND_LOCAL
    CONST_INT 300
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    STRING_SET
    BIND_LOCAL           ; 0: the result, 1: the string
    PUSH_MARK
    CONST_INT 1
    PUSH
    GET_LOCAL_1
    STRING_GET
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

; young_vector n: MAKE_VECTOR n of a fresh box of 123, checked before and
; after a full collection; returns the vector.
young_vector:            ; 0: n
    CONST_INT 123
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: the box, 1: n
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    MAKE_VECTOR
    BIND_LOCAL           ; 0: the vector, 1: the box, 2: n
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 45
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21
    CONST_ATOM_0
    PRIM gc_full_major
    PUSH_MARK
    GET_LOCAL_2
    DEC_INT
    PUSH
    GET_LOCAL_0
    VECTOR_GET
    GET_FIELD_0
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    RETURN

; count_same v x i n: n + the number of fields j >= i of v that are x
; (the same word).
count_same:              ; 0: v
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: n, 1: i, 2: x, 3: v
    GET_LOCAL_3
    VECTOR_LENGTH
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ same_done
    GET_LOCAL_1
    PUSH
    GET_LOCAL_3
    VECTOR_GET
    PUSH
    GET_LOCAL_2
    EQ
    TAG_OF
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL_3
    PUSH_TAIL_CALL_GLOBAL 45
same_done:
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
