; With the break enabled, SIGINT during a loop whose only poll point is
; POLL raises the break exception there.
.global 20 "ready\n"
.global 21 "break caught at POLL\n"
; 19: stdout
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    CONST_ATOM_1
    PRIM sys_catch_break
    PUSH_HANDLER caught
    GLOBAL_GET 20
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 20
    PUSH
    GLOBAL_GET 19
    PRIM output
    GLOBAL_GET 19
    PRIM flush
loop:
    POLL
    JUMP loop
caught:                  ; 0: the exception
    CONST_ATOM_6
    PUSH
    GET_LOCAL_0
    JUMP_IF_NE wrong
    GLOBAL_GET 21
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 21
    PUSH
    GLOBAL_GET 19
    PRIM output
    GLOBAL_GET 19
    PRIM flush
    HALT
wrong:
    CONST_INT 1
    PRIM sys_exit
