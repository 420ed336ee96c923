; hash_univ_param of an integer key runs without calling out; it must give
; what the primitive gives: the key's low 30 bits when the budgets (count,
; then limit) let one value in, 0 when they let none. Any other key goes to
; the primitive: "ab" mixes its bytes, 97 * 19 + 98. The call as it is
; usually written, the key pushed and both budgets small constants that let
; one value in, is one fused form; a key loaded before a jump lets the form
; begin at its PUSH (the key's load and the PUSH would otherwise be a pair
; of their own). One call enters the form at its second PUSH, by a jump.
.globals 23
.global 20 "%d\n"
.global 21 "ab"
; 19: the standard output channel, 22: show

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 22
    CONST_INT 12345
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 10
    PRIM hash_univ_param ; 12345, the key pushed by a pair
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 12345
    JUMP k1
k1:
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 10
    PRIM hash_univ_param ; 12345
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT -5
    JUMP k2
k2:
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 10
    PRIM hash_univ_param ; 2^30 - 5: the low 30 bits of -5
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 7
    JUMP k3
k3:
    PUSH
    CONST_INT 1
    PUSH
    CONST_INT 0
    PRIM hash_univ_param ; 7: the smallest budgets that let one value in
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 7
    JUMP k4
k4:
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT -1
    PRIM hash_univ_param ; 0: no count left (a budget of two bytes)
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 7
    JUMP k5
k5:
    PUSH
    CONST_INT 0
    PUSH
    CONST_INT 10
    PRIM hash_univ_param ; 0: no node may be visited
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    GLOBAL_GET 21
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 10
    PRIM hash_univ_param ; 1941, by the primitive
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 99
    PUSH
    CONST_INT 100
    JUMP k7
    PUSH
    CONST_INT 1
k7:
    PUSH
    CONST_INT 10
    PRIM hash_univ_param ; 99, from the second PUSH
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

show:                       ; 0: an integer, printed with its line end
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_int
    BIND_LOCAL
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    CONST_ATOM_0
    RETURN
