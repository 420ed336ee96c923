; realloc_global copies the fields of the old table into a new one in the
; major heap: a young block held by a global (a box of 77) must survive the
; next minor collection through the new table. The exit status is its
; content.
.globals 100
    CONST_INT 77
    MAKE_BLOCK_1 0
    GLOBAL_SET 50
    CONST_INT 300
    PRIM realloc_global
    CONST_ATOM_0
    PRIM gc_minor
    CONST_INT 1
    MAKE_BLOCK_1 0       ; allocations over the emptied minor heap
    MAKE_BLOCK_1 0
    MAKE_BLOCK_1 0
    GLOBAL_GET 50
    GET_FIELD_0
    PRIM sys_exit
