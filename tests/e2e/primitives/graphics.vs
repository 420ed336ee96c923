; This run-time has no graphics: each of the 25 graphics primitives ignores
; its arguments, whatever their number, and raises the invalid-argument
; exception (tag 3) with its name less the gr_ prefix, which the program
; catches and prints.
.globals 40
.global 22 "%d:"
.global 31 " "
.global 32 "\n"
.global 33 "returned\n"
; 19: stdout, 20: print, 21: show, 30: report, 31: " "

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE report
    GLOBAL_SET 30

    PUSH_HANDLER refused0
    CONST_ATOM_0
    PRIM_CALL_1 gr_open_graph
    POP_HANDLER
    JUMP wrong
refused0:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused1
    CONST_ATOM_0
    PRIM_CALL_1 gr_close_graph
    POP_HANDLER
    JUMP wrong
refused1:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused2
    CONST_ATOM_0
    PRIM_CALL_1 gr_clear_graph
    POP_HANDLER
    JUMP wrong
refused2:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused3
    CONST_ATOM_0
    PRIM_CALL_1 gr_size_x
    POP_HANDLER
    JUMP wrong
refused3:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused4
    CONST_ATOM_0
    PRIM_CALL_1 gr_size_y
    POP_HANDLER
    JUMP wrong
refused4:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused5
    CONST_ATOM_0
    PRIM_CALL_1 gr_set_color
    POP_HANDLER
    JUMP wrong
refused5:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused6
    CONST_INT 1
    PUSH
    CONST_INT 2
    PRIM_CALL_2 gr_plot
    POP_HANDLER
    JUMP wrong
refused6:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused7
    CONST_ATOM_0
    PRIM_CALL_1 gr_point_color
    POP_HANDLER
    JUMP wrong
refused7:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused8
    CONST_ATOM_0
    PRIM_CALL_1 gr_moveto
    POP_HANDLER
    JUMP wrong
refused8:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused9
    CONST_ATOM_0
    PRIM_CALL_1 gr_current_point
    POP_HANDLER
    JUMP wrong
refused9:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused10
    CONST_ATOM_0
    PRIM_CALL_1 gr_lineto
    POP_HANDLER
    JUMP wrong
refused10:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused11
    CONST_INT 1
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 3
    PRIM_CALL_3 gr_draw_arc
    POP_HANDLER
    JUMP wrong
refused11:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused12
    CONST_ATOM_0
    PRIM_CALL_1 gr_draw_char
    POP_HANDLER
    JUMP wrong
refused12:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused13
    CONST_ATOM_0
    PRIM_CALL_1 gr_draw_string
    POP_HANDLER
    JUMP wrong
refused13:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused14
    CONST_ATOM_0
    PRIM_CALL_1 gr_text_size
    POP_HANDLER
    JUMP wrong
refused14:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused15
    CONST_ATOM_0
    PRIM_CALL_1 gr_fill_rect
    POP_HANDLER
    JUMP wrong
refused15:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused16
    CONST_ATOM_0
    PRIM_CALL_1 gr_fill_arc
    POP_HANDLER
    JUMP wrong
refused16:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused17
    CONST_ATOM_0
    PRIM_CALL_1 gr_fill_poly
    POP_HANDLER
    JUMP wrong
refused17:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused18
    CONST_ATOM_0
    PRIM_CALL_1 gr_draw_image
    POP_HANDLER
    JUMP wrong
refused18:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused19
    CONST_ATOM_0
    PRIM_CALL_1 gr_create_image
    POP_HANDLER
    JUMP wrong
refused19:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused20
    CONST_ATOM_0
    PRIM_CALL_1 gr_blit_image
    POP_HANDLER
    JUMP wrong
refused20:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused21
    CONST_ATOM_0
    PRIM_CALL_1 gr_make_image
    POP_HANDLER
    JUMP wrong
refused21:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused22
    CONST_ATOM_0
    PRIM_CALL_1 gr_dump_image
    POP_HANDLER
    JUMP wrong
refused22:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused23
    CONST_ATOM_0
    PRIM_CALL_1 gr_wait_event
    POP_HANDLER
    JUMP wrong
refused23:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER refused24
    CONST_ATOM_0
    PRIM_CALL_1 gr_sound
    POP_HANDLER
    JUMP wrong
refused24:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_MARK
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 19
    PRIM flush
    HALT
wrong:
    PUSH_MARK
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 19
    PRIM flush
    HALT

; report e: prints the tag of e and its string, then a space.
report:                  ; 0: e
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
    PUSH_MARK
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 20
    RETURN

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
