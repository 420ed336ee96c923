; With the break enabled, SIGINT while input_char waits on an empty pipe
; (standard input, held open by the runner) raises the break exception at
; once, abandoning the read; the handler around the read gets it.
.global 20 "ready\n"
.global 21 "break during the read\n"
.global 22 "the read returned\n"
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
    CONST_INT 0
    PRIM open_descriptor
    PRIM input_char      ; blocks: nothing is ever written to the pipe
    POP_HANDLER
    GLOBAL_GET 22
    JUMP report
caught:                  ; 0: the exception
    CONST_ATOM_6
    PUSH
    GET_LOCAL_0
    JUMP_IF_NE wrong
    GLOBAL_GET 21
report:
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
    HALT
wrong:
    CONST_INT 1
    PRIM sys_exit
