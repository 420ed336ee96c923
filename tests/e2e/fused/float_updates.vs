; The float update of a field (PUSH, a local's field, FLOAT_OP, PUSH, the
; same local and the SET_FIELD of the same field), rewritten at load time
; in three forms of the local and the field, must do what its instructions
; do one by one: the field is the left operand (50 - 1.5, 60 / 4), the
; pushed acc the right one, and acc is unit after it (TAG_OF gives 0). The
; record r is a global's, so old, and is read through locals 0 and 3 (short
; GET_LOCALs) and 4 (GET_LOCAL 4), from the stack, then from the
; environment after MAKE_CLOSURE. A product of three taken by an update
; is the same product. Sequences that differ in the field stored, or in
; the form of the local, are no update. A jump to the second PUSH or to
; the FLOAT_OP finds those instructions alone. loop makes a young record
; and updates it, then adds its field to r's, 3000 times, so that with a
; small minor heap collections fall in the update's handler while the
; record it stores into is young (and moves) and while r holds young
; floats.
.globals 40
.global 20 "%g\n"
.global 21 block 0 (10.0, 20.0, 30.0, 40.0, 50.0, 60.0)
.global 22 1.5
.global 23 4.0
.global 24 2.0
.global 25 0.5
.global 26 1.0
.global 27 7.0
.global 28 "%d\n"
; 19: stdout, 30: print, 31: show_float, 32: show_fields, 33: loop,
; 34: show_int

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 30
    MAKE_CLOSURE show_float
    GLOBAL_SET 31
    MAKE_CLOSURE show_fields
    GLOBAL_SET 32
    MAKE_CLOSURE loop
    GLOBAL_SET 33
    MAKE_CLOSURE show_int
    GLOBAL_SET 34
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE updates
    CALL
    PUSH_MARK
    CONST_INT 3000
    PUSH_CALL_GLOBAL 33
    PUSH_MARK
    GLOBAL_GET 21
    GET_FIELD_0
    PUSH_CALL_GLOBAL 31   ; -2 + 3000 * 3.0 = 8998
    GLOBAL_GET 19
    PRIM flush
    HALT

updates:                  ; 0: ()
    GLOBAL_GET 21
    BIND_LOCAL
    GET_LOCAL_0
    BIND_LOCAL
    CONST_ATOM_0
    BIND_LOCAL
    GLOBAL_GET 24
    BIND_LOCAL
    GET_LOCAL_2
    BIND_LOCAL            ; 0: r, 1: 2.0, 2: (), 3: r, 4: r, 5: ()
    PUSH_MARK
    GLOBAL_GET 22
    PUSH
    GET_LOCAL 4
    GET_FIELD 4
    FLOAT_OP 3
    PUSH
    GET_LOCAL 4
    SET_FIELD 4           ; r.4: 50 - 1.5 = 48.5
    TAG_OF
    PUSH_CALL_GLOBAL 34   ; 0
    GLOBAL_GET 23
    PUSH
    GET_LOCAL 4
    GET_FIELD 5
    FLOAT_OP 5
    PUSH
    GET_LOCAL 4
    SET_FIELD 5           ; r.5: 60 / 4 = 15
    GLOBAL_GET 22
    PUSH
    GET_LOCAL 4
    GET_FIELD_0
    FLOAT_OP 2
    PUSH
    GET_LOCAL 4
    SET_FIELD_0           ; r.0: 10 + 1.5 = 11.5
    GLOBAL_GET 23
    PUSH
    GET_LOCAL 4
    GET_FIELD_3
    FLOAT_OP 4
    PUSH
    GET_LOCAL 4
    SET_FIELD_3           ; r.3: 40 * 4 = 160
    GLOBAL_GET 23
    PUSH
    GET_LOCAL_0
    GET_FIELD_1
    FLOAT_OP 3
    PUSH
    GET_LOCAL_0
    SET_FIELD_1           ; r.1: 20 - 4 = 16
    GLOBAL_GET 22
    PUSH
    GET_LOCAL_3
    GET_FIELD 5
    FLOAT_OP 2
    PUSH
    GET_LOCAL_3
    SET_FIELD 5           ; r.5: 15 + 1.5 = 16.5
    PUSH_MARK
    GLOBAL_GET 23
    PUSH
    GLOBAL_GET 25
    PUSH
    GET_LOCAL_1
    FLOAT_OP 4
    FLOAT_OP 4            ; 2.0 * 0.5 * 4.0
    PUSH
    GET_LOCAL 4
    GET_FIELD 4
    FLOAT_OP 3
    PUSH
    GET_LOCAL 4
    SET_FIELD 4           ; r.4: 48.5 - 4 = 44.5
    TAG_OF
    PUSH_CALL_GLOBAL 34   ; 0
    PUSH_MARK
    GLOBAL_GET 24
    PUSH
    GLOBAL_GET 24
    PUSH
    GLOBAL_GET 22
    FLOAT_OP 4
    FLOAT_OP 4            ; 1.5 * 2.0 * 2.0
    PUSH
    GET_LOCAL_3
    GET_FIELD_2
    FLOAT_OP 2
    PUSH
    GET_LOCAL_3
    SET_FIELD_2           ; r.2: 30 + 6 = 36
    TAG_OF
    PUSH_CALL_GLOBAL 34   ; 0
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 32   ; 11.5 16 36 160 44.5 16.5
    GLOBAL_GET 26
    PUSH
    GET_LOCAL 4
    GET_FIELD 4
    FLOAT_OP 3
    PUSH
    GET_LOCAL 4
    SET_FIELD 5           ; r.5: 44.5 - 1 = 43.5, r.4 kept
    GLOBAL_GET 26
    PUSH
    GET_LOCAL 3
    GET_FIELD_1
    FLOAT_OP 2
    PUSH
    GET_LOCAL_3
    SET_FIELD_1           ; r.1: 16 + 1 = 17
    GLOBAL_GET 27
    JUMP j1
    PUSH
    GET_LOCAL 4
    GET_FIELD_3
    FLOAT_OP 3
j1:
    PUSH
    GET_LOCAL 4
    SET_FIELD_3           ; r.3: 7, the store alone
    GLOBAL_GET 23
    PUSH
    GLOBAL_GET 24
    JUMP j2
    PUSH
    GET_LOCAL 4
    GET_FIELD_0
j2:
    FLOAT_OP 3            ; 2 - 4
    PUSH
    GET_LOCAL 4
    SET_FIELD_0           ; r.0: -2
    MAKE_CLOSURE print    ; the locals move to the environment
    GLOBAL_GET 25
    PUSH
    GET_LOCAL 4
    GET_FIELD 4
    FLOAT_OP 3
    PUSH
    GET_LOCAL 4
    SET_FIELD 4           ; r.4: 44.5 - 0.5 = 44
    GLOBAL_GET 24
    PUSH
    GET_LOCAL_0
    GET_FIELD_2
    FLOAT_OP 5
    PUSH
    GET_LOCAL_0
    SET_FIELD_2           ; r.2: 36 / 2 = 18
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 32   ; -2 17 18 7 44 43.5
    CONST_ATOM_0
    RETURN

loop:                     ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ loop_done
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 24
    MAKE_BLOCK_2 0
    BIND_LOCAL            ; 0: y = (2.0, 1.0), young, 1: n
    GLOBAL_GET 21
    BIND_LOCAL            ; 0: r, 1: y, 2: n
    GLOBAL_GET 26
    PUSH
    GET_LOCAL_1
    GET_FIELD_0
    FLOAT_OP 2
    PUSH
    GET_LOCAL_1
    SET_FIELD_0           ; y.0: 2 + 1 = 3
    GET_LOCAL_1
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    FLOAT_OP 2
    PUSH
    GET_LOCAL_0
    SET_FIELD_0           ; r.0: r.0 + 3
    GET_LOCAL_2
    DEC_INT
    PUSH
    GLOBAL_GET 33
    TAIL_CALL
loop_done:
    CONST_ATOM_0
    RETURN

show_fields:              ; 0: r
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_2
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_3
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 4
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 5
    PUSH_CALL_GLOBAL 31
    CONST_ATOM_0
    RETURN

show_int:                 ; 0: n
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 28
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 30

show_float:               ; 0: x
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_float
    PUSH_TAIL_CALL_GLOBAL 30

print:                    ; 0: s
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
