; The interpreter's roots across many minor collections triggered by its
; own inline allocation: a list of 100000 cells built in acc, cached
; locals that are young boxes, and a heap environment (made by a closure's
; flush) of young boxes. Afterwards the list holds 1 .. 100000 in order and
; every local still has its box.
.globals 40
.global 22 "list in order: %d cells; "
.global 23 "locals: %d"
.global 24 " %d"
.global 25 "\n"
.global 26 100000
; 19: stdout, 20: print, 21: show, 30: counter, 31: in_order

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE in_order
    GLOBAL_SET 31
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE keep
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

keep:                    ; 0: unused
    CONST_INT 1
    MAKE_BLOCK_1 0
    BIND_LOCAL
    CONST_INT 2
    MAKE_BLOCK_1 0
    BIND_LOCAL
    CONST_INT 3
    MAKE_BLOCK_1 0
    BIND_LOCAL
    CONST_INT 4
    MAKE_BLOCK_1 0
    BIND_LOCAL
    MAKE_CLOSURE keep    ; flush: the environment holds boxes 4 3 2 1
    CONST_INT 5
    MAKE_BLOCK_1 0
    BIND_LOCAL
    CONST_INT 6
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; cache: 6 5; environment: 4 3 2 1, the argument
    GLOBAL_GET 26
    GLOBAL_SET 30
    CONST_ATOM_0         ; the list, in acc all along
loop:
    PUSH
    GLOBAL_GET 30
    MAKE_BLOCK_2 1       ; counter :: list
    PUSH
    GLOBAL_GET 30
    DEC_INT
    GLOBAL_SET 30
    CONST_INT 0
    PUSH
    GLOBAL_GET 30
    JUMP_IF_EQ built
    POP
    JUMP loop
built:
    POP
    BIND_LOCAL           ; 0: the list, 1: box 6 ... 6: box 1
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 31
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    GET_FIELD_0
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_2
    GET_FIELD_0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_3
    GET_FIELD_0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_4
    GET_FIELD_0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_5
    GET_FIELD_0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL 6
    GET_FIELD_0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 20
    RETURN

; in_order l k n: n + the number of cells of l, from its start, that hold
; k, k+1, ...
in_order:                ; 0: l
    TAKE_ARG
    TAKE_ARG             ; 0: n, 1: k, 2: l
    GET_LOCAL_2
    JUMP_IF_FALSE in_order_end   ; the empty list, atom 0
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    GET_FIELD_0
    JUMP_IF_NE in_order_end
    GET_LOCAL_0
    INC_INT
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH
    GET_LOCAL_2
    GET_FIELD_1
    PUSH_TAIL_CALL_GLOBAL 31
in_order_end:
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
