; Without sys_catch_break, SIGINT takes its default action and ends the
; process (status -2 to the runner: killed by signal 2), even inside a
; protected region.
.global 20 "ready\n"
; 19: stdout
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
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
