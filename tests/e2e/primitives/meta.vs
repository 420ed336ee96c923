; The meta primitives: realloc_global (a table of 100 fields grows to 512 for
; 300, keeps its fields, holds itself in field 0 and the integer 0 in the
; new fields; 99 changes nothing; 512 gives 768), obj_is_block, obj_block,
; available_primitives (the names in table order), static_alloc,
; static_resize and static_free (the bytes are written and read with
; STRING_SET and STRING_GET), and start_interp running code made at run time
; (bytes 58: HALT; 0 85 58: CONST_U8 85, HALT; 37 7 71: CONST_ATOM 7,
; RAISE), whose exception reaches the caller's handler. The slots beyond
; the loaded table are reached through the table itself (GLOBAL_GET 0, then
; VECTOR_GET or VECTOR_SET): the loader refuses code whose global slots lie
; outside the table.
.globals 100
.global 82 "a string"
.global 22 "table of %d fields; "
.global 23 "realloc_global 300: %d fields, "
.global 24 "field 0 is the new table: %d, "
.global 25 "not the old one: %d,\n"
.global 26 "  global 99 = %d, "
.global 27 "global 100 = %d, "
.global 28 "global 511 = %d\n"
.global 29 "realloc_global 99: %d fields, "
.global 30 "same table: %d\n"
.global 31 "realloc_global 512: %d fields, "
.global 32 "global 99 = %d, "
.global 33 "global 511 = %d, "
.global 34 "global 767 = %d\n"
.global 35 "obj_is_block: atom 0 %d, "
.global 36 "a string %d, "
.global 37 "the integer 0 %d\n"
.global 38 "obj_block 3 0 is atom 3: %d, "
.global 39 "obj_block 5 3: tag %d, "
.global 40 "size %d, "
.global 41 "field 2 = %d; "
.global 42 "obj_block 0 256: size %d, "
.global 43 "field 255 = %d\n"
.global 44 "available_primitives: %d names, "
.global 45 " (0) "
.global 46 " (35) "
.global 47 " (124)\n"
.global 48 "static_alloc 8, filled, static_resize 4096: byte 7 = %d, "
.global 49 "obj_is_block of the address: %d, "
.global 50 "static_free gives unit: %d\n"
.global 51 "start_interp at HALT: %d, "
.global 52 "at CONST_U8 85, HALT: %d, "
.global 53 "at CONST_ATOM 7, RAISE: caught atom %d, "
.global 54 "word below %d\n"
; 19: stdout, 20: print, 21: show, 80, 81: tables, 83, 84: blocks,
; 85, 86: static memory

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21

    GLOBAL_GET 0
    GLOBAL_SET 80
    CONST_INT 4242
    GLOBAL_SET 99

    PUSH_MARK
    GLOBAL_GET 0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    CONST_INT 300
    PRIM realloc_global

    PUSH_MARK
    GLOBAL_GET 0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 0
    PUSH
    GET_FIELD_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 0
    PUSH
    GLOBAL_GET 80
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 99
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 100
    PUSH
    GLOBAL_GET 0
    VECTOR_GET
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 511
    PUSH
    GLOBAL_GET 0
    VECTOR_GET
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 0
    GLOBAL_SET 81
    CONST_INT 99
    PRIM realloc_global

    PUSH_MARK
    GLOBAL_GET 0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 0
    PUSH
    GLOBAL_GET 81
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    CONST_INT 7
    PUSH
    CONST_INT 511
    PUSH
    GLOBAL_GET 0
    VECTOR_SET
    CONST_INT 512
    PRIM realloc_global
    CONST_ATOM_0
    PRIM gc_full_major

    PUSH_MARK
    GLOBAL_GET 0
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 99
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 511
    PUSH
    GLOBAL_GET 0
    VECTOR_GET
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 767
    PUSH
    GLOBAL_GET 0
    VECTOR_GET
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM obj_is_block
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM obj_is_block
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PRIM obj_is_block
    TAG_OF
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 3
    PRIM obj_block
    PUSH
    CONST_ATOM_3
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    CONST_INT 3
    PUSH
    CONST_INT 5
    PRIM obj_block
    GLOBAL_SET 83
    CONST_INT 256
    PUSH
    CONST_INT 0
    PRIM obj_block
    GLOBAL_SET 84
    CONST_ATOM_0
    PRIM gc_minor

    PUSH_MARK
    GLOBAL_GET 83
    TAG_OF
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 83
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 83
    GET_FIELD_2
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 84
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 84
    GET_FIELD 255
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_ATOM_0
    PRIM available_primitives
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_ATOM_0
    PRIM available_primitives
    VECTOR_GET
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 35
    PUSH
    CONST_ATOM_0
    PRIM available_primitives
    VECTOR_GET
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 124
    PUSH
    CONST_ATOM_0
    PRIM available_primitives
    VECTOR_GET
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 20

    CONST_INT 8
    PRIM static_alloc
    GLOBAL_SET 85
    CONST_INT 10
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 20
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 30
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 40
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 50
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 60
    PUSH
    CONST_INT 5
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 70
    PUSH
    CONST_INT 6
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 80
    PUSH
    CONST_INT 7
    PUSH
    GLOBAL_GET 85
    STRING_SET
    CONST_INT 4096
    PUSH
    GLOBAL_GET 85
    PRIM static_resize
    GLOBAL_SET 85

    PUSH_MARK
    CONST_INT 7
    PUSH
    GLOBAL_GET 85
    STRING_GET
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 85
    PRIM obj_is_block
    TAG_OF
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 85
    PRIM static_free
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    CONST_INT 16
    PRIM static_alloc
    GLOBAL_SET 86
    CONST_INT 58
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    STRING_SET
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 86
    STRING_SET
    CONST_INT 85
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 86
    STRING_SET
    CONST_INT 58
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 86
    STRING_SET
    CONST_INT 37
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 86
    STRING_SET
    CONST_INT 7
    PUSH
    CONST_INT 5
    PUSH
    GLOBAL_GET 86
    STRING_SET
    CONST_INT 71
    PUSH
    CONST_INT 6
    PUSH
    GLOBAL_GET 86
    STRING_SET

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PRIM start_interp
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 86
    PRIM start_interp
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    CONST_INT 99
    PUSH
    PUSH_MARK
    PUSH_HANDLER raised
    CONST_INT 4
    PUSH
    GLOBAL_GET 86
    PRIM start_interp
    POP_HANDLER
    CONST_INT -1
    JUMP after_raise
raised:
    GET_LOCAL_0
    TAG_OF
    UNBIND_LOCAL
after_raise:
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21

    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 54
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
