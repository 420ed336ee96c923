; MAKE_DUMMY 0 makes a block of no field (not an atom), which FILL_DUMMY
; can give the tag of an atom; it stays distinct from that atom across a
; full major collection.
.globals 20
; 19: the placeholder
    CONST_ATOM_3
    PUSH
    MAKE_DUMMY 0
    FILL_DUMMY
    GLOBAL_SET 19
    CONST_ATOM_0
    PRIM gc_full_major
    GLOBAL_GET 19
    PUSH
    CONST_ATOM_3
    EQ
    JUMP_IF_TRUE wrong   ; must not be the atom itself
    GLOBAL_GET 19
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 19
    TAG_OF
    ADD_INT              ; tag 3 + size 0
    PRIM sys_exit        ; status 3
wrong:
    CONST_INT 1
    PRIM sys_exit
