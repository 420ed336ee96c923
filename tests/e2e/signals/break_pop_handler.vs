; POP_HANDLER is a poll point that runs before it pops: a break that is
; pending when it executes is raised inside the protected region, so the
; handler being popped catches it, not the outer one. The loop has no other
; poll point, and nothing polls between writing the text the runner waits
; for and entering the loop.
.global 20 "ready\n"
.global 21 "caught by the handler being popped\n"
.global 22 "caught outside\n"
; 19: stdout
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    CONST_ATOM_1
    PRIM sys_catch_break
    PUSH_HANDLER outside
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
    PUSH_HANDLER inside
    CONST_INT 1
    POP_HANDLER
    JUMP loop
inside:
    GLOBAL_GET 21
    JUMP report
outside:
    GLOBAL_GET 22
report:                  ; acc: the text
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
