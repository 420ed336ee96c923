; sys_catch_break true, then false: the default action of SIGINT is back,
; and the break ends the process (status -2 to the runner: killed by
; signal 2) instead of raising an exception.
.global 20 "ready\n"
; 19: stdout
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    CONST_ATOM_1
    PRIM sys_catch_break
    CONST_ATOM_0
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
caught:                  ; not reached: the break is not an exception here
    CONST_INT 1
    PRIM sys_exit
