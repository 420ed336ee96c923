; The incremental collector under mutation: long-lived structures that are
; changed while cycles mark, garbage (cyclic or not, young and old) built
; and dropped, a gray stack overflowed, and gc_stat after gc_full_major.
; The suite's second run (smallest minor heap, heap checker after every
; collection and slice) is the stress run; the sums below come out right
; only if no reachable block was lost.
;
; Long-lived, built after a first gc_full_major:
;   cells  a vector of 1024 cells (1 field) holding payloads (k, box k);
;          8193 words, 3073 blocks
;   wide   a vector of 20000 boxes of 0 .. 19999: scanning it pushes 20000
;          gray entries, far beyond the 2048 of the gray stack and beyond
;          what it may grow to (one entry per 128 bytes of heap, about 8000
;          for the 1 MB heap of this program): entries are dropped and found
;          again by rescans; 60001 words, 20001 blocks
;   deep   a list of 10000 cells (next, box) of 0 .. 9999: marking takes
;          the next cell first, so the boxes pile up on the gray stack;
;          50000 words, 20000 blocks
;   ring   a cyclic list of 1000 nodes (value, next) of 0 .. 999; 3000
;          words, 1000 blocks
; Together 121194 words in 44074 blocks.
;
; Each of the 4000 rounds builds a tree of depth 5 (63 nodes) and counts
; it; builds a ring of 40 nodes of 0 .. 39 (its last node, older by then,
; is linked to the head by SET_FIELD) and sums it twice around (1560),
; keeping it in a global until the next round; every 16th round it also
; makes a vector of 300 fields in the major heap that holds that ring and
; itself. Then it mutates the long-lived structures while the collector
; may be marking: it swaps the payloads of two cells, replaces the payload
; of a third by a young copy, and swaps a box of the wide vector with the
; box of a cell of the deep list (a cursor that walks it, round after
; round). Without the barrier's snapshot, a box moved from a block not yet
; scanned into one already scanned would be freed while reachable.
;
; Expected: trees 4000 * 63 = 252000 nodes, rings 4000 * 1560 = 6240000;
; cells: payload sum 0 + ... + 1023 = 523776 and 1024 payloads whose box
; holds their value; wide and deep together 0 + ... + 19999 plus 0 + ...
; + 9999 = 199990000 + 49995000 = 249985000 (boxes move between them);
; the ring twice around 2 * 499500 = 999000. After the last round's ring
; and vector are dropped, gc_full_major leaves exactly the long-lived words
; and blocks beyond those of the first gc_full_major: gc_stat counts no
; garbage among the blocks that are not free.
.globals 60
.global 50 "trees: %d nodes, "
.global 51 "rings: %d\n"
.global 52 "cells: payload sum %d, "
.global 53 "consistent payloads %d\n"
.global 54 "wide and deep: box sum %d\n"
.global 55 "ring twice around: %d\n"
.global 56 "after gc_full_major, beyond the first one: %d words, "
.global 57 "%d blocks\n"
.global 45 4000
.global 46 20000
.global 47 10000
; 19: stdout, 20: print, 21: show, 22: make_tree, 23: count_tree,
; 24: prepend, 25: make_ring, 26: ring_sum, 27: make_payload, 28: fill_cells,
; 29: fill_wide, 30: build_deep, 31: churn, 32: sum_cells, 33: check_cells,
; 34: cells, 35: wide, 36: deep, 37: ring, 38: cursor, 39: the round's ring,
; 40: the round's vector, 41: words at start, 42: blocks at start,
; 43: tree nodes, 44: ring sums, 48: sum_wide, 49: sum_deep

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE make_tree
    GLOBAL_SET 22
    MAKE_CLOSURE count_tree
    GLOBAL_SET 23
    MAKE_CLOSURE prepend
    GLOBAL_SET 24
    MAKE_CLOSURE make_ring
    GLOBAL_SET 25
    MAKE_CLOSURE ring_sum
    GLOBAL_SET 26
    MAKE_CLOSURE make_payload
    GLOBAL_SET 27
    MAKE_CLOSURE fill_cells
    GLOBAL_SET 28
    MAKE_CLOSURE fill_wide
    GLOBAL_SET 29
    MAKE_CLOSURE build_deep
    GLOBAL_SET 30
    MAKE_CLOSURE churn
    GLOBAL_SET 31
    MAKE_CLOSURE sum_cells
    GLOBAL_SET 32
    MAKE_CLOSURE check_cells
    GLOBAL_SET 33
    MAKE_CLOSURE sum_wide
    GLOBAL_SET 48
    MAKE_CLOSURE sum_deep
    GLOBAL_SET 49
    CONST_INT 0
    GLOBAL_SET 43
    GLOBAL_SET 44

    ; What is in use before the long-lived structures exist.
    CONST_ATOM_0
    PRIM gc_full_major
    CONST_ATOM_0
    PRIM gc_stat
    BIND_LOCAL
    GET_FIELD 7
    GLOBAL_SET 41
    GET_LOCAL_0
    GET_FIELD 8
    GLOBAL_SET 42
    UNBIND_LOCAL

    ; The long-lived structures.
    CONST_INT 0
    PUSH
    CONST_INT 1024
    MAKE_VECTOR
    GLOBAL_SET 34
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 28  ; fill_cells 0
    CONST_INT 0
    PUSH
    GLOBAL_GET 46
    MAKE_VECTOR
    GLOBAL_SET 35
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 29  ; fill_wide 0
    PUSH_MARK
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 30  ; build_deep 10000 []
    GLOBAL_SET 36
    GLOBAL_SET 38
    PUSH_MARK
    CONST_INT 1000
    PUSH_CALL_GLOBAL 25  ; make_ring 1000
    GLOBAL_SET 37

    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 31  ; churn 0

    PUSH_MARK
    GLOBAL_GET 43
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 44
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 32  ; sum_cells 0 0
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 33  ; check_cells 0 0
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 48  ; sum_wide 0 0
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 49  ; sum_deep deep (sum_wide 0 0)
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 2000
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 26  ; ring_sum ring 2000 0
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21

    ; Drop the last round's ring and vector; count what is in use.
    CONST_INT 0
    GLOBAL_SET 39
    GLOBAL_SET 40
    CONST_ATOM_0
    PRIM gc_full_major
    CONST_ATOM_0
    PRIM gc_stat
    BIND_LOCAL
    PUSH_MARK
    GLOBAL_GET 41
    PUSH
    GET_LOCAL_0
    GET_FIELD 7
    SUB_INT
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 42
    PUSH
    GET_LOCAL_0
    GET_FIELD 8
    SUB_INT
    PUSH
    GLOBAL_GET 57
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL
    GLOBAL_GET 19
    PRIM flush
    HALT

; churn i: round i of the 4000 (see the top)
churn:                   ; 0: i
    GLOBAL_GET 45
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ churn_done
    PUSH_MARK
    PUSH_MARK
    CONST_INT 5
    PUSH_CALL_GLOBAL 22
    PUSH_CALL_GLOBAL 23  ; count_tree (make_tree 5)
    PUSH
    GLOBAL_GET 43
    ADD_INT
    GLOBAL_SET 43
    PUSH_MARK
    CONST_INT 40
    PUSH_CALL_GLOBAL 25
    GLOBAL_SET 39        ; the round's ring
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 80
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 26  ; ring_sum ring 80 0
    PUSH
    GLOBAL_GET 44
    ADD_INT
    GLOBAL_SET 44

    ; Every 16th round, an old vector holding the ring and itself.
    CONST_INT 0
    PUSH
    CONST_INT 15
    PUSH
    GET_LOCAL_0
    AND_INT
    JUMP_IF_NE churn_no_vector
    GLOBAL_GET 39
    PUSH
    CONST_INT 300
    MAKE_VECTOR
    BIND_LOCAL           ; 0: vector, 1: i
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    VECTOR_SET           ; vector.(1) <- vector
    GET_LOCAL_0
    GLOBAL_SET 40
    UNBIND_LOCAL
churn_no_vector:

    ; Swap the payloads of cells (37 i) land 1023 and (101 i + 7) land 1023.
    CONST_INT 1023
    PUSH
    CONST_INT 37
    PUSH
    GET_LOCAL_0
    MUL_INT
    AND_INT
    PUSH
    GLOBAL_GET 34
    VECTOR_GET
    BIND_LOCAL           ; 0: cell a, 1: i
    CONST_INT 1023
    PUSH
    CONST_INT 7
    PUSH
    CONST_INT 101
    PUSH
    GET_LOCAL_1
    MUL_INT
    ADD_INT
    AND_INT
    PUSH
    GLOBAL_GET 34
    VECTOR_GET
    BIND_LOCAL           ; 0: cell b, 1: cell a, 2: i
    GET_LOCAL_0
    GET_FIELD_0
    BIND_LOCAL           ; 0: payload b, 1: cell b, 2: cell a, 3: i
    GET_LOCAL_2
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
    SET_FIELD_0          ; cell b <- payload a
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    SET_FIELD_0          ; cell a <- payload b
    UNBIND_LOCALS 3

    ; Replace the payload of cell (13 i) land 1023 by a young copy.
    CONST_INT 1023
    PUSH
    CONST_INT 13
    PUSH
    GET_LOCAL_0
    MUL_INT
    AND_INT
    PUSH
    GLOBAL_GET 34
    VECTOR_GET
    BIND_LOCAL           ; 0: cell c, 1: i
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 27  ; make_payload (its value)
    PUSH
    GET_LOCAL_0
    SET_FIELD_0
    UNBIND_LOCAL

    ; Swap wide.((7919 i) mod 20000) with the box of the cursor's cell.
    GLOBAL_GET 46
    PUSH
    CONST_INT 7919
    PUSH
    GET_LOCAL_0
    MUL_INT
    MOD_INT
    BIND_LOCAL           ; 0: w, 1: i
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 35
    VECTOR_GET
    BIND_LOCAL           ; 0: wide.(w), 1: w, 2: i
    GLOBAL_GET 38
    GET_FIELD_1
    PUSH
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 35
    VECTOR_SET           ; wide.(w) <- the cursor's box
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 38
    SET_FIELD_1          ; the cursor's box <- the old wide.(w)
    UNBIND_LOCALS 2
    GLOBAL_GET 38
    GET_FIELD_0
    JUMP_IF_NOT_TAG 2 churn_restart
    GLOBAL_SET 38        ; the cursor moves to the next cell
    JUMP churn_next
churn_restart:
    GLOBAL_GET 36
    GLOBAL_SET 38        ; or back to the head
churn_next:
    GET_LOCAL_0
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 31
churn_done:
    CONST_ATOM_0
    RETURN

; make_tree d: Node (Leaf, Leaf) for 0, else Node (make (d-1), make (d-1));
; Node has tag 1, Leaf is atom 0
make_tree:               ; 0: d
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_NE make_tree_node
    CONST_ATOM_0
    PUSH
    CONST_ATOM_0
    MAKE_BLOCK_2 1
    RETURN
make_tree_node:
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 22
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 22
    MAKE_BLOCK_2 1
    RETURN

; count_tree t: the number of nodes
count_tree:              ; 0: t
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 1 count_tree_leaf
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH_CALL_GLOBAL 23
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 23
    ADD_INT
    INC_INT
    RETURN
count_tree_leaf:
    CONST_INT 0
    RETURN

; prepend k acc: the nodes (0, ...) .. (k-1, ...) in front of acc; tag 3
prepend:                 ; 0: k
    TAKE_ARG             ; 0: acc, 1: k
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ prepend_done
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    DEC_INT
    MAKE_BLOCK_2 3       ; (k - 1, acc)
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 24
prepend_done:
    GET_LOCAL_0
    RETURN

; make_ring n: the nodes 0 .. n-1, the last one linked back to the first
make_ring:               ; 0: n
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    DEC_INT
    MAKE_BLOCK_2 3       ; (n - 1, 0)
    BIND_LOCAL           ; 0: last, 1: n
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_CALL_GLOBAL 24  ; prepend (n - 1) last
    BIND_LOCAL           ; 0: head, 1: last, 2: n
    PUSH
    GET_LOCAL_1
    SET_FIELD_1          ; last.next <- head
    GET_LOCAL_0
    RETURN

; ring_sum node n acc: acc plus the values of n nodes from node on
ring_sum:                ; 0: node
    TAKE_ARG
    TAKE_ARG             ; 0: acc, 1: n, 2: node
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ ring_sum_done
    GET_LOCAL_2
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH
    GET_LOCAL_2
    GET_FIELD_1
    PUSH_TAIL_CALL_GLOBAL 26
ring_sum_done:
    GET_LOCAL_0
    RETURN

; make_payload v: (v, box v)
make_payload:            ; 0: v
    GET_LOCAL_0
    MAKE_BLOCK_1 0
    PUSH
    GET_LOCAL_0
    MAKE_BLOCK_2 0
    RETURN

; fill_cells k: cells.(k .. 1023) <- cells of fresh payloads (k, box k)
fill_cells:              ; 0: k
    CONST_INT 1024
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ fill_cells_done
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 27
    MAKE_BLOCK_1 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 34
    VECTOR_SET
    GET_LOCAL_0
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 28
fill_cells_done:
    CONST_ATOM_0
    RETURN

; fill_wide k: wide.(k .. 19999) <- box k ..
fill_wide:               ; 0: k
    GLOBAL_GET 46
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ fill_wide_done
    GET_LOCAL_0
    MAKE_BLOCK_1 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 35
    VECTOR_SET
    GET_LOCAL_0
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 29
fill_wide_done:
    CONST_ATOM_0
    RETURN

; build_deep n acc: n cells (next, box) of tag 2 in front of acc, the first
; holding box 0
build_deep:              ; 0: n
    TAKE_ARG             ; 0: acc, 1: n
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ build_deep_done
    GET_LOCAL_1
    DEC_INT
    MAKE_BLOCK_1 0
    PUSH
    GET_LOCAL_0
    MAKE_BLOCK_2 2
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 30
build_deep_done:
    GET_LOCAL_0
    RETURN

; sum_cells k acc: acc plus the payload values of cells k .. 1023
sum_cells:               ; 0: k
    TAKE_ARG             ; 0: acc, 1: k
    CONST_INT 1024
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ sum_cells_done
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 34
    VECTOR_GET
    GET_FIELD_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 32
sum_cells_done:
    GET_LOCAL_0
    RETURN

; check_cells k acc: acc plus the number of cells k .. 1023 whose payload's
; box holds the payload's value
check_cells:             ; 0: k
    TAKE_ARG             ; 0: acc, 1: k
    CONST_INT 1024
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ check_cells_done
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 34
    VECTOR_GET
    GET_FIELD_0
    BIND_LOCAL           ; 0: payload, 1: acc, 2: k
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    GET_FIELD_1
    GET_FIELD_0
    EQ
    TAG_OF               ; 1 when they are equal
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    GET_LOCAL_2
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 33
check_cells_done:
    GET_LOCAL_0
    RETURN

; sum_wide k acc: acc plus the boxes of wide.(k .. 19999)
sum_wide:                ; 0: k
    TAKE_ARG             ; 0: acc, 1: k
    GLOBAL_GET 46
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ sum_wide_done
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 35
    VECTOR_GET
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 48
sum_wide_done:
    GET_LOCAL_0
    RETURN

; sum_deep l acc: acc plus the boxes of the cells of l
sum_deep:                ; 0: l
    TAKE_ARG             ; 0: acc, 1: l
    GET_LOCAL_1
    JUMP_IF_NOT_TAG 2 sum_deep_done
    GET_LOCAL_1
    GET_FIELD_1
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    GET_FIELD_0
    PUSH_TAIL_CALL_GLOBAL 49
sum_deep_done:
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
