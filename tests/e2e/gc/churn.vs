; Allocation that keeps the collector busy: a tree of depth 14 (32767
; nodes, counting leaves) lives through the whole run while 300 trees of
; depth 10 (2047 each) are built; each is stored into an old block before
; it is counted, so that the old block points into the minor heap, and
; dropped afterwards. The counts come out right only if every collection
; kept what was reachable.
;   make d = if d = 0 then leaf else node (make (d-1)) (make (d-1))
;   count t = 1 for a leaf, 1 + count left + count right for a node
.globals 40
.global 22 "300 trees of depth 10: %d nodes, "
.global 23 "the tree of depth 14: %d nodes\n"
; 19: stdout, 20: print, 21: show, 30: make, 31: count, 32: rounds,
; 33: the old tree, 34: the old block, 35: total

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE make
    GLOBAL_SET 30
    MAKE_CLOSURE count
    GLOBAL_SET 31
    PUSH_MARK
    CONST_INT 14
    PUSH_CALL_GLOBAL 30
    GLOBAL_SET 33
    CONST_INT 0
    MAKE_BLOCK_1 0
    GLOBAL_SET 34
    CONST_ATOM_0
    PRIM gc_full_major   ; the tree and the block are old now
    CONST_INT 0
    GLOBAL_SET 35
    CONST_INT 300
    GLOBAL_SET 32
round:
    PUSH_MARK
    CONST_INT 10
    PUSH_CALL_GLOBAL 30
    PUSH
    GLOBAL_GET 34
    SET_FIELD_0          ; the old block holds the young tree
    PUSH_MARK
    CONST_INT 5
    PUSH_CALL_GLOBAL 30  ; more allocation, which may collect
    PUSH_MARK
    GLOBAL_GET 34
    GET_FIELD_0
    PUSH_CALL_GLOBAL 31
    PUSH
    GLOBAL_GET 35
    ADD_INT
    GLOBAL_SET 35
    CONST_INT 0
    PUSH
    GLOBAL_GET 34
    SET_FIELD_0          ; drop it
    GLOBAL_GET 32
    DEC_INT
    GLOBAL_SET 32
    CONST_INT 0
    PUSH
    GLOBAL_GET 32
    JUMP_IF_NE round
    PUSH_MARK
    GLOBAL_GET 35
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 31
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

make:                    ; 0: d
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ leaf
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 30
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 30
    MAKE_BLOCK_2 1       ; a node: tag 1, so that it counts as true
    RETURN
leaf:
    CONST_ATOM_0
    RETURN

count:                   ; 0: t
    GET_LOCAL_0
    JUMP_IF_TRUE node    ; the leaf is atom 0
    CONST_INT 1
    RETURN
node:
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 31
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH_CALL_GLOBAL 31
    ADD_INT
    INC_INT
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
