; PUSH, GLOBAL_GET g, VECTOR_SET or VECTOR_GET, and GLOBAL_GET g, VECTOR_GET,
; each run from its first instruction (after a jump) on a vector of 300
; fields held by global 22, which lies in the major heap: an integer stored
; over an integer, a young box stored over an integer (it must survive the
; next minor collection), an integer stored over that box; the result of a
; store is unit.
.globals 23
.global 20 "%d\n"
; 19: the standard output channel, 21: show, 22: the vector

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    CONST_INT 0
    PUSH
    CONST_INT 300
    MAKE_VECTOR
    GLOBAL_SET 22
    CONST_INT 41
    PUSH
    CONST_INT 7
    JUMP s1
s1:
    PUSH
    GLOBAL_GET 22
    VECTOR_SET           ; v.(7) <- 41
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF               ; 1: the store gave unit
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 7
    JUMP r1
r1:
    PUSH
    GLOBAL_GET 22
    VECTOR_GET           ; 41
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 7
    PUSH
    JUMP r2
r2:
    GLOBAL_GET 22
    VECTOR_GET           ; 41, by the pair
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 77
    MAKE_BLOCK_1 0
    PUSH
    CONST_INT 9
    JUMP s2
s2:
    PUSH
    GLOBAL_GET 22
    VECTOR_SET           ; v.(9) <- a young box of 77
    CONST_ATOM_0
    PRIM gc_minor
    CONST_INT 0
    MAKE_BLOCK_1 0       ; allocations over the emptied minor heap
    MAKE_BLOCK_1 0
    CONST_INT 9
    JUMP r3
r3:
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    GET_FIELD_0          ; 77
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 5
    PUSH
    CONST_INT 9
    JUMP s3
s3:
    PUSH
    GLOBAL_GET 22
    VECTOR_SET           ; v.(9) <- 5, over the box
    CONST_INT 9
    JUMP r4
r4:
    PUSH
    GLOBAL_GET 22
    VECTOR_GET           ; 5
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

show:                    ; 0: an integer, printed with its line end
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
