; The polymorphic compare of two integers runs without calling out; it must
; give what the primitive gives: the difference of the integers, saturated
; into the 31-bit range so that its sign survives. So does the polymorphic
; equality of two integers, and it leaves everything else to the primitive
; (shown as 1 for true, 0 for false). The equality followed by JUMP_IF_FALSE
; jumps on two integers itself and leaves acc the boolean on both paths; on
; anything else the primitive's result goes to the JUMP_IF_FALSE; a jump to
; that JUMP_IF_FALSE runs it alone.
.globals 31
.global 25 "ab"
.global 26 "ab"              ; equal to 25, another block
; 27: show_bool, 28: show, 29: equal_then, 30: jump_false_alone
.global 20 "%d\n"
.global 21 1073741823       ; the largest integer
.global 22 -1073741824      ; the smallest
.global 23 536870912        ; 2^29
.global 24 -536870907       ; -2^29 + 5

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    CONST_INT -5
    PUSH
    CONST_INT 3
    PRIM compare            ; 3 - -5 = 8
    PUSH_MARK
    PUSH
    MAKE_CLOSURE show
    CALL
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 21
    PRIM compare            ; 2^31 - 1, saturated to the largest integer
    PUSH_MARK
    PUSH
    MAKE_CLOSURE show
    CALL
    GLOBAL_GET 21
    PUSH
    GLOBAL_GET 22
    PRIM compare            ; -(2^31 - 1), saturated to the smallest
    PUSH_MARK
    PUSH
    MAKE_CLOSURE show
    CALL
    GLOBAL_GET 24
    PUSH
    GLOBAL_GET 23
    PRIM compare            ; 2^30 - 5, inside the range: not saturated
    PUSH_MARK
    PUSH
    MAKE_CLOSURE show
    CALL
    GLOBAL_GET 23
    PUSH
    GLOBAL_GET 24
    PRIM compare            ; -(2^30 - 5)
    PUSH_MARK
    PUSH
    MAKE_CLOSURE show
    CALL
    MAKE_CLOSURE show_bool
    GLOBAL_SET 27
    MAKE_CLOSURE show
    GLOBAL_SET 28
    MAKE_CLOSURE equal_then
    GLOBAL_SET 29
    MAKE_CLOSURE jump_false_alone
    GLOBAL_SET 30
    CONST_INT 3
    PUSH
    CONST_INT 3
    PRIM equal              ; true
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    CONST_INT 4
    PUSH
    CONST_INT 3
    PRIM equal              ; false
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    GLOBAL_GET 21
    PUSH
    GLOBAL_GET 21
    PRIM equal              ; true: the largest integer, from two loads
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 25
    PRIM equal              ; true: two strings alike, by the primitive
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    GLOBAL_GET 25
    PUSH
    CONST_INT 3
    PRIM equal              ; false: an integer and a string
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 3
    PUSH
    GLOBAL_GET 29
    CALL                    ; 3 = 3: 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    CALL
    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 4
    PUSH
    GLOBAL_GET 29
    CALL                    ; 4 = 3: 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    CALL
    PUSH_MARK
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 26
    PUSH
    GLOBAL_GET 29
    CALL                    ; by the primitive: 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    CALL
    PUSH_MARK
    CONST_INT 3
    PUSH
    GLOBAL_GET 25
    PUSH
    GLOBAL_GET 29
    CALL                    ; by the primitive: 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    CALL
    PUSH_MARK
    CONST_ATOM_1
    PUSH
    GLOBAL_GET 30
    CALL                    ; true: 1, then 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    CALL
    PUSH_MARK
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 30
    CALL                    ; false: 0, then 2
    PUSH_MARK
    PUSH
    GLOBAL_GET 28
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

equal_then:                 ; equal_then x y: shows x = y, then gives 1 if
                            ; the jump was not taken, 2 if it was
    TAKE_ARG                ; 0: y, 1: x
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM equal
    JUMP_IF_FALSE differ
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    CONST_INT 1
    RETURN
differ:
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    CONST_INT 2
    RETURN

jump_false_alone:           ; 0: a boolean b, shown, then 1 if b, 2 if not
    GET_LOCAL_0
    PUSH
    GET_LOCAL_0
    JUMP alone
    PRIM equal              ; jumped over: the sequence begins here
alone:
    JUMP_IF_FALSE alone_false
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    CONST_INT 1
    RETURN
alone_false:
    POP
    PUSH_MARK
    PUSH
    GLOBAL_GET 27
    CALL
    CONST_INT 2
    RETURN

show_bool:                  ; 0: a boolean, shown as 1 or 0
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 1 show_false
    CONST_INT 1
    PUSH_TAIL_CALL_GLOBAL 28
show_false:
    CONST_INT 0
    PUSH_TAIL_CALL_GLOBAL 28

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
