; Primitives that would write outside a block check their sizes and ranges
; and raise Invalid_argument (tag 3) with their own name instead:
; obj_block of size -1 and of tag 256, fill_string of length -1 and from
; start -1, blit_string to a range past the destination's end. Each handler
; prints the exception's tag and message; the string they aimed at is still
; "abcdef" at the end.
.globals 31
.global 22 "abcdef"
.global 23 "tag %d: "
.global 24 "\n"
; 19: stdout, 20: print, 21: show, 30: report

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE report
    GLOBAL_SET 30

    PUSH_HANDLER caught_size
    CONST_INT -1
    PUSH
    CONST_INT 0
    PRIM obj_block       ; obj_block 0 (-1)
    POP_HANDLER
    HALT                 ; not reached
caught_size:             ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER caught_tag
    CONST_INT 1
    PUSH
    CONST_INT 256
    PRIM obj_block       ; obj_block 256 1
    POP_HANDLER
    HALT
caught_tag:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER caught_length
    CONST_INT 120
    PUSH
    CONST_INT -1
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 22
    PRIM fill_string     ; fill_string s 2 (-1) 'x'
    POP_HANDLER
    HALT
caught_length:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER caught_start
    CONST_INT 120
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT -1
    PUSH
    GLOBAL_GET 22
    PRIM fill_string     ; fill_string s (-1) 2 'x'
    POP_HANDLER
    HALT
caught_start:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_HANDLER caught_blit
    CONST_INT 3
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 22
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 22
    PRIM blit_string     ; blit_string s 0 s 4 3: bytes 4 to 6 of 6
    POP_HANDLER
    HALT
caught_blit:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 30
    UNBIND_LOCAL

    PUSH_MARK
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 19
    PRIM flush
    HALT

report:                  ; 0: the exception; prints "tag T: MESSAGE\n"
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 24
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
