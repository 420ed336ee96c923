; A string comparison then JUMP_IF_FALSE, run as one instruction: acc is
; the boolean on both paths (shown as 1 for true, 0 for false), then the
; path taken (1: on, 2: jumped); a jump to the JUMP_IF_FALSE runs it alone.
.globals 30
.global 20 "%d\n"
.global 25 "ab"
.global 26 "ab"             ; equal to 25, another block
.global 27 "b"
.global 28 "abc"
; 19: the standard output channel, 21: show, 22: show_bool, 23: equal_then,
; 24: less_then, 29: jump_false_alone

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE show_bool
    GLOBAL_SET 22
    MAKE_CLOSURE equal_then
    GLOBAL_SET 23
    MAKE_CLOSURE less_then
    GLOBAL_SET 24
    MAKE_CLOSURE jump_false_alone
    GLOBAL_SET 29
    PUSH_MARK
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 23
    CALL                    ; "ab" = "ab", two blocks: 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GLOBAL_GET 28
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 23
    CALL                    ; "ab" = "abc": 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GLOBAL_GET 27
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 23
    CALL                    ; "ab" = "b": 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GLOBAL_GET 27
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 24
    CALL                    ; "ab" < "b": 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 27
    PUSH
    GLOBAL_GET 24
    CALL                    ; "b" < "ab": 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 24
    CALL                    ; "ab" < "ab": 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GLOBAL_GET 28
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 24
    CALL                    ; "ab" < "abc": 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_ATOM_1
    PUSH
    GLOBAL_GET 29
    CALL                    ; true: 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 29
    CALL                    ; false: 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

equal_then:              ; equal_then x y: shows x = y, then gives the path
    TAKE_ARG                ; 0: y, 1: x
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    EQ_STRING
    JUMP_IF_FALSE equal_then_false
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 1
    RETURN
equal_then_false:
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 2
    RETURN

less_then:               ; less_then x y: shows x < y, then gives the path
    TAKE_ARG                ; 0: y, 1: x
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    LT_STRING
    JUMP_IF_FALSE less_then_false
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 1
    RETURN
less_then_false:
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 2
    RETURN

jump_false_alone:           ; 0: a boolean b, shown, then the path
    GET_LOCAL_0
    PUSH
    GET_LOCAL_0
    JUMP alone
    EQ_STRING               ; jumped over: the sequence begins here
alone:
    JUMP_IF_FALSE alone_false
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 1
    RETURN
alone_false:
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 22
    CALL
    CONST_INT 2
    RETURN

show_bool:                  ; 0: a boolean, shown as 1 or 0
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 1 show_false
    CONST_INT 1
    PUSH_TAIL_CALL_GLOBAL 21
show_false:
    CONST_INT 0
    PUSH_TAIL_CALL_GLOBAL 21

show:                       ; 0: an integer, printed with its line end
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_int
    BIND_LOCAL
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM output
    CONST_ATOM_0
    RETURN
