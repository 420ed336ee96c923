; hashtbl 500000: a chained hash table of 65536 buckets, indexed by the
; run-time's structural hash (hash_univ_param 10 100 key, its low 16 bits).
; 500000 keys x mod 100000, x := (1021 x + 12345) mod 2^20 from x = 42, are
; counted in it (a new key gets a cell, a known one one more count); then
; 500000 keys x mod 200000 from x = 7 are looked up. Prints the number of
; distinct keys, of keys found, and the sum of the counts of those found.
;   type cell = Cell of int * int ref * cell | Empty  (Cell: tag 1; Empty: atom 0)
.globals 34
.global 19 "%d "
.global 24 500000
.global 25 65536
.global 26 65535
.global 27 1048576
.global 28 100000
.global 29 200000
.global 30 "%d\n"
; 20: stdout, 21: the table, 22: insert_loop, 23: lookup_loop, 31: find,
; 32: slot, 33: print_int

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE insert_loop
    GLOBAL_SET 22
    MAKE_CLOSURE lookup_loop
    GLOBAL_SET 23
    MAKE_CLOSURE find
    GLOBAL_SET 31
    MAKE_CLOSURE slot
    GLOBAL_SET 32
    MAKE_CLOSURE print_int
    GLOBAL_SET 33
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 25
    MAKE_VECTOR
    GLOBAL_SET 21        ; 65536 empty buckets
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 42
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22  ; insert_loop n 42 0
    PUSH_MARK
    PUSH
    GLOBAL_GET 19
    PUSH_CALL_GLOBAL 33  ; print_int "%d " distinct
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    CONST_INT 7
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 23  ; lookup_loop n 7 0 0
    GLOBAL_GET 20
    PRIM flush
    HALT

; slot key = hash_univ_param 10 100 key land 65535
slot:                    ; 0: key
    GLOBAL_GET 26
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 10
    PRIM hash_univ_param
    AND_INT
    RETURN

; find key chain: the cell of key in chain, or Empty
find:                    ; 0: key
    TAKE_ARG             ; 0: chain, 1: key
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 1 find_none
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ find_hit
    GET_LOCAL_0
    GET_FIELD_2
    PUSH
    GET_LOCAL_1
    PUSH_TAIL_CALL_GLOBAL 31
find_hit:
    GET_LOCAL_0
    RETURN
find_none:
    CONST_ATOM_0
    RETURN

; insert_loop k x distinct: counts k keys, returns the number of new ones
insert_loop:             ; 0: k
    TAKE_ARG
    TAKE_ARG             ; 0: distinct, 1: x, 2: k
    CONST_INT 0
    PUSH
    GET_LOCAL_2
    JUMP_IF_EQ insert_done
    GLOBAL_GET 27
    PUSH
    CONST_INT 12345
    PUSH
    CONST_INT 1021
    PUSH
    GET_LOCAL_1
    MUL_INT
    ADD_INT
    MOD_INT
    BIND_LOCAL           ; 0: x', 1: distinct, 2: x, 3: k
    GLOBAL_GET 28
    PUSH
    GET_LOCAL_0
    MOD_INT
    BIND_LOCAL           ; 0: key, 1: x', 2: distinct, 3: x, 4: k
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 32  ; slot key
    BIND_LOCAL           ; 0: h, 1: key, 2: x', 3: distinct, 4: x, 5: k
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    PUSH
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 31  ; find key table.(h)
    JUMP_IF_NOT_TAG 1 insert_new
    BIND_LOCAL           ; 0: cell, 1: h, 2: key, 3: x', 4: distinct, 5: x, 6: k
    GET_LOCAL_0
    GET_FIELD_1
    INC_INT
    PUSH
    GET_LOCAL_0
    SET_FIELD_1          ; one more count
    GET_LOCAL 4
    PUSH
    GET_LOCAL_3
    PUSH
    GET_LOCAL 6
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 22
insert_new:              ; 0: h, 1: key, 2: x', 3: distinct, 4: x, 5: k
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_1
    MAKE_BLOCK_3 1       ; Cell (key, 1, table.(h))
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 21
    VECTOR_SET           ; table.(h) <- it
    GET_LOCAL_3
    INC_INT
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL 5
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 22
insert_done:
    GET_LOCAL_0
    RETURN

; lookup_loop k x hits total: looks k keys up, prints hits and total
lookup_loop:             ; 0: k
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: total, 1: hits, 2: x, 3: k
    CONST_INT 0
    PUSH
    GET_LOCAL_3
    JUMP_IF_EQ lookup_done
    GLOBAL_GET 27
    PUSH
    CONST_INT 12345
    PUSH
    CONST_INT 1021
    PUSH
    GET_LOCAL_2
    MUL_INT
    ADD_INT
    MOD_INT
    BIND_LOCAL           ; 0: x', 1: total, 2: hits, 3: x, 4: k
    GLOBAL_GET 29
    PUSH
    GET_LOCAL_0
    MOD_INT
    BIND_LOCAL           ; 0: key, 1: x', 2: total, 3: hits, 4: x, 5: k
    PUSH_MARK
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 32  ; slot key
    PUSH
    GLOBAL_GET 21
    VECTOR_GET
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 31  ; find key table.(slot key)
    JUMP_IF_NOT_TAG 1 lookup_miss
    GET_FIELD_1
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH                 ; total + its count
    GET_LOCAL_3
    INC_INT
    PUSH                 ; hits + 1
    GET_LOCAL_1
    PUSH
    GET_LOCAL 5
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 23
lookup_miss:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_3
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL 5
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 23
lookup_done:
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 19
    PUSH_CALL_GLOBAL 33  ; print_int "%d " hits
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 33  ; print_int "%d\n" total
    CONST_ATOM_0
    RETURN

; print_int fmt n: n formatted by fmt on stdout
print_int:               ; 0: fmt
    TAKE_ARG             ; 0: n, 1: fmt
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    BIND_LOCAL           ; 0: the text
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    RETURN
