; binarytrees 16: a stretch tree of depth 17 checked, one long-lived tree of
; depth 16, then for d = 4, 6, ..., 16, 2^(16-d+4) trees of depth d built
; and checked.
;   type tree = Leaf | Node of tree * tree     (Leaf: atom 0; Node: tag 1)
;   make d = if d = 0 then Node (Leaf, Leaf) else Node (make (d-1), make (d-1))
;   check t = match t with Leaf -> 0 | Node (l, r) -> 1 + check l + check r
.globals 33
.global 19 "%d"
.global 25 "stretch tree of depth "
.global 26 "\t check: "
.global 27 "\n"
.global 28 "\t trees of depth "
.global 29 "long lived tree of depth "
; 20: stdout, 21: make, 22: check, 23: print_string, 24: print_int,
; 30: depths, 31: trees, 32: the long-lived tree

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE make
    GLOBAL_SET 21
    MAKE_CLOSURE check
    GLOBAL_SET 22
    MAKE_CLOSURE print_string
    GLOBAL_SET 23
    MAKE_CLOSURE print_int
    GLOBAL_SET 24
    MAKE_CLOSURE depths
    GLOBAL_SET 30
    MAKE_CLOSURE trees
    GLOBAL_SET 31
    ; the stretch tree
    PUSH_MARK
    PUSH_MARK
    CONST_INT 17
    PUSH_CALL_GLOBAL 21
    PUSH_CALL_GLOBAL 22  ; check (make 17)
    BIND_LOCAL           ; 0: its check
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 23
    PUSH_MARK
    CONST_INT 17
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 23
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 23
    UNBIND_LOCAL
    ; the long-lived tree
    PUSH_MARK
    CONST_INT 16
    PUSH_CALL_GLOBAL 21
    GLOBAL_SET 32
    ; the trees of each depth
    PUSH_MARK
    CONST_INT 4
    PUSH_CALL_GLOBAL 30
    ; the long-lived tree's line
    PUSH_MARK
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 23
    PUSH_MARK
    CONST_INT 16
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 23
    PUSH_MARK
    PUSH_MARK
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 22
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 23
    GLOBAL_GET 20
    PRIM flush
    HALT

make:                    ; 0: d
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_NE make_node
    CONST_ATOM_0
    PUSH
    CONST_ATOM_0
    MAKE_BLOCK_2 1
    RETURN
make_node:
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 21
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH_CALL_GLOBAL 21
    MAKE_BLOCK_2 1
    RETURN

check:                   ; 0: t
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 1 check_leaf
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH_CALL_GLOBAL 22
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 22
    ADD_INT
    INC_INT
    RETURN
check_leaf:
    CONST_INT 0
    RETURN

print_string:            ; 0: s
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    RETURN

print_int:               ; 0: n
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 23

; depths d = if d <= 16 then (let n = 1 lsl (20 - d) in
;              print the line of trees n d 0; depths (d + 2))
depths:                  ; 0: d
    CONST_INT 16
    PUSH
    GET_LOCAL_0
    JUMP_IF_GT depths_done
    GET_LOCAL_0
    PUSH
    CONST_INT 20
    SUB_INT
    PUSH
    CONST_INT 1
    SHL_INT
    BIND_LOCAL           ; 0: n, 1: d
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 23
    PUSH_MARK
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 23
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 31  ; trees n d 0
    PUSH_CALL_GLOBAL 24
    PUSH_MARK
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 23
    GET_LOCAL_1
    INC_INT
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 30
depths_done:
    CONST_ATOM_0
    RETURN

; trees i d acc = if i = 0 then acc else trees (i-1) d (acc + check (make d))
trees:                   ; 0: i
    TAKE_ARG
    TAKE_ARG             ; 0: acc, 1: d, 2: i
    CONST_INT 0
    PUSH
    GET_LOCAL_2
    JUMP_IF_EQ trees_done
    PUSH_MARK
    PUSH_MARK
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 21
    PUSH_CALL_GLOBAL 22
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 31
trees_done:
    GET_LOCAL_0
    RETURN
