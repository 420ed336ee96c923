; The empty placeholder of MAKE_DUMMY 0 lives in the major heap: it must
; survive complete collections while reachable, and FILL_DUMMY then gives it
; the tag of the value it stands for.
.globals 22
.global 21 "tag %d\n"

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_DUMMY 0
    GLOBAL_SET 20            ; the placeholder, reachable from the table
    CONST_ATOM_0
    PRIM gc_full_major
    CONST_ATOM_0
    PRIM gc_full_major
    CONST_ATOM 5
    PUSH
    GLOBAL_GET 20
    FILL_DUMMY               ; the placeholder takes tag 5
    GLOBAL_GET 20
    TAG_OF
    PUSH
    GLOBAL_GET 21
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
    GLOBAL_GET 19
    PRIM flush
    CONST_ATOM_0
    PRIM gc_full_major
    HALT
