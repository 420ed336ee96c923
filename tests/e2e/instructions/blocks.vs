; Blocks: MAKE_BLOCK_1 to MAKE_BLOCK_4 and MAKE_BLOCK (fields in order: acc,
; then the popped values; bits 8 and 9 of a raw header ignored), TAG_OF,
; GET_FIELD, SET_FIELD (young values stored into an old block survive the
; next minor collection), INC_REF and DEC_REF, and MAKE_BLOCK of 255 fields
; (minor heap) and 256 fields (major heap, filled with young boxes).
.globals 60
.global 22 "MAKE_BLOCK_1 4: tag %d, "
.global 23 "fields %d\n"
.global 24 "MAKE_BLOCK_2 5: tag %d, "
.global 25 "MAKE_BLOCK_3 6: tag %d, "
.global 26 "MAKE_BLOCK_4 7: tag %d, "
.global 27 "MAKE_BLOCK 3 250: tag %d, "
.global 28 "MAKE_BLOCK 0x903: tag %d, "
.global 29 "size %d\n"
.global 30 "SET_FIELD results in unit: %d, "
.global 31 "fields after SET_FIELD_0..3 and SET_FIELD 4: %d\n"
.global 32 "INC_REF twice, DEC_REF once: %d, "
.global 33 "the result is unit: %d\n"
.global 34 "young values in an old block after a minor collection: %d\n"
.global 35 "MAKE_BLOCK 255: size %d, "
.global 36 "MAKE_BLOCK 256: size %d, "
.global 37 "fields i holding box i: %d, "
.global 38 "GET_FIELD 200: %d\n"
; 19: stdout, 20: print, 21: show, 40: digits, 41: count_boxes, 42: counter

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE digits
    GLOBAL_SET 40
    MAKE_CLOSURE count_boxes
    GLOBAL_SET 41

    CONST_INT 1
    MAKE_BLOCK_1 4
    PUSH_MARK            ; for show
    PUSH_MARK            ; for digits
    PUSH                 ; the block, digits' argument
    PUSH_MARK
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 40
    CALL
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 2
    PUSH
    CONST_INT 1
    MAKE_BLOCK_2 5
    PUSH_MARK            ; for show
    PUSH_MARK            ; for digits
    PUSH                 ; the block, digits' argument
    PUSH_MARK
    TAG_OF
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 40
    CALL
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    MAKE_BLOCK_3 6
    PUSH_MARK            ; for show
    PUSH_MARK            ; for digits
    PUSH                 ; the block, digits' argument
    PUSH_MARK
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 40
    CALL
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    MAKE_BLOCK_4 7
    PUSH_MARK            ; for show
    PUSH_MARK            ; for digits
    PUSH                 ; the block, digits' argument
    PUSH_MARK
    TAG_OF
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 40
    CALL
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    MAKE_BLOCK 3 250
    PUSH_MARK            ; for show
    PUSH_MARK            ; for digits
    PUSH                 ; the block, digits' argument
    PUSH_MARK
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 40
    CALL
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    ; 0x903: size 2 (bits 10..31), colour bits 01, tag 3.
    CONST_INT 2
    PUSH
    CONST_INT 1
    MAKE_BLOCK 0x903
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL

    ; SET_FIELD: a block of five fields (0, 0, 0, 0, 0) becomes (1, 2, 3,
    ; 4, 5).
    CONST_INT 0
    PUSH
    PUSH
    PUSH
    PUSH
    MAKE_BLOCK 5 0
    BIND_LOCAL
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    SET_FIELD_0
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH_MARK
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    SET_FIELD_1
    CONST_INT 3
    PUSH
    GET_LOCAL_0
    SET_FIELD_2
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    SET_FIELD_3
    CONST_INT 5
    PUSH
    GET_LOCAL_0
    SET_FIELD 4
    PUSH_MARK
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    ; INC_REF, DEC_REF on field 0 (1): 1 + 2 - 1.
    GET_LOCAL_0
    INC_REF
    GET_LOCAL_0
    INC_REF
    GET_LOCAL_0
    DEC_REF
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH_MARK
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    ; The block is made old, then given young boxes in fields 1 and 4
    ; (SET_FIELD_1 and SET_FIELD): after the next minor collection and more
    ; allocation, the boxes must still hold their numbers.
    CONST_ATOM_0
    PRIM gc_minor
    CONST_INT 8
    MAKE_BLOCK_1 0
    PUSH
    GET_LOCAL_0
    SET_FIELD_1
    CONST_INT 9
    MAKE_BLOCK_1 0
    PUSH
    GET_LOCAL_0
    SET_FIELD 4
    CONST_ATOM_0
    PRIM gc_minor
    CONST_INT 0
    MAKE_BLOCK_1 0       ; allocations over the emptied minor heap
    MAKE_BLOCK_1 0
    MAKE_BLOCK_1 0
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 4
    GET_FIELD_0
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    GET_FIELD_1
    GET_FIELD_0
    MUL_INT
    ADD_INT
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL

    ; MAKE_BLOCK 255: box 0 in acc, boxes 1 .. 254 popped in order.
    CONST_INT 254
    GLOBAL_SET 42
push255:
    GLOBAL_GET 42
    MAKE_BLOCK_1 0
    PUSH
    GLOBAL_GET 42
    DEC_INT
    GLOBAL_SET 42
    CONST_INT 0
    PUSH
    GLOBAL_GET 42
    JUMP_IF_NE push255
    CONST_INT 0
    MAKE_BLOCK_1 0
    MAKE_BLOCK 255 0
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    CONST_ATOM_0
    PRIM gc_full_major
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 41
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 200
    GET_FIELD_0
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL

    ; MAKE_BLOCK 256: box 0 in acc, boxes 1 .. 255 popped in order.
    CONST_INT 255
    GLOBAL_SET 42
push256:
    GLOBAL_GET 42
    MAKE_BLOCK_1 0
    PUSH
    GLOBAL_GET 42
    DEC_INT
    GLOBAL_SET 42
    CONST_INT 0
    PUSH
    GLOBAL_GET 42
    JUMP_IF_NE push256
    CONST_INT 0
    MAKE_BLOCK_1 0
    MAKE_BLOCK 256 0
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21
    CONST_ATOM_0
    PRIM gc_minor        ; the boxes are reached only through the block
    CONST_INT 0
    MAKE_BLOCK_1 0
    MAKE_BLOCK_1 0
    CONST_ATOM_0
    PRIM gc_full_major
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 41
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 200
    GET_FIELD_0
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

; digits b: the fields of b (small integers) as the digits of a decimal
; number, field 0 first, read with GET_FIELD_0 .. GET_FIELD_3 and GET_FIELD.
digits:                  ; 0: b
    GET_LOCAL_0
    GET_FIELD_0
    BIND_LOCAL           ; 0: the number so far, 1: b
    CONST_INT 2
    PUSH
    GET_LOCAL_1
    VECTOR_LENGTH
    JUMP_IF_LT digits_done
    GET_LOCAL_1
    GET_FIELD_1
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    MUL_INT
    ADD_INT
    BIND_LOCAL
    CONST_INT 3
    PUSH
    GET_LOCAL_2
    VECTOR_LENGTH
    JUMP_IF_LT digits_done
    GET_LOCAL_2
    GET_FIELD_2
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    MUL_INT
    ADD_INT
    BIND_LOCAL
    CONST_INT 4
    PUSH
    GET_LOCAL_3
    VECTOR_LENGTH
    JUMP_IF_LT digits_done
    GET_LOCAL_3
    GET_FIELD_3
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    MUL_INT
    ADD_INT
    BIND_LOCAL
    CONST_INT 5
    PUSH
    GET_LOCAL 4
    VECTOR_LENGTH
    JUMP_IF_LT digits_done
    GET_LOCAL 4
    GET_FIELD 4
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    MUL_INT
    ADD_INT
    BIND_LOCAL
digits_done:
    GET_LOCAL_0
    RETURN

; count_boxes b i n: n + the number of fields j >= i of b that hold a box
; of j.
count_boxes:             ; 0: b
    TAKE_ARG
    TAKE_ARG             ; 0: n, 1: i, 2: b
    GET_LOCAL_2
    VECTOR_LENGTH
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ count_done
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    VECTOR_GET
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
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
    PUSH_TAIL_CALL_GLOBAL 41
count_done:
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
