; Graphics primitives refuse their operation with Invalid_argument (tag 3)
; carrying the operation's name, whatever they are called with, and the
; program catches each refusal and goes on:
; - gr_open_graph called with unit (PRIM_CALL_1),
; - gr_plot called with two integers (PRIM_CALL_2),
; - gr_sound called with six integers (PRIM_CALL_N).
.globals 30
.global 22 "tag %d, "
.global 23 "\n"
.global 24 "went on after all three\n"
; 19: stdout, 20: print, 21: show, 25: report

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE report
    GLOBAL_SET 25

    PUSH_HANDLER open_caught
    CONST_ATOM_0
    PRIM_CALL_1 gr_open_graph
    POP_HANDLER
    HALT                 ; not reached
open_caught:             ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 25
    UNBIND_LOCAL

    PUSH_HANDLER plot_caught
    CONST_INT 20
    PUSH
    CONST_INT 10
    PRIM_CALL_2 gr_plot
    POP_HANDLER
    HALT                 ; not reached
plot_caught:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 25
    UNBIND_LOCAL

    PUSH_HANDLER sound_caught
    CONST_INT 6
    PUSH
    CONST_INT 5
    PUSH
    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    PRIM_CALL_N 6 gr_sound
    POP_HANDLER
    HALT                 ; not reached
sound_caught:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 25
    UNBIND_LOCAL

    PUSH_MARK
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 19
    PRIM flush
    HALT

report:                  ; 0: the exception; prints its tag and message
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 23
    PUSH_TAIL_CALL_GLOBAL 20

print:                   ; 0: s
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    RETURN

show:                    ; 0: format
    TAKE_ARG             ; 0: n, 1: format
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 20
