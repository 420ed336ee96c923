; Application: full, partial (TAKE_ARG meets the mark and returns a closure
; that waits for the rest) and over-application (RETURN finds an argument
; instead of the mark and applies its result to it as a tail call).
;
; add3 a b c = 100a + 10b + c, so that the digits show which argument went
; where; sub x = fun y -> x - y.
.globals 30
.global 22 "add3 1 2 3 = %d\n"
.global 23 "(add3 1) 2 3 = %d\n"
.global 24 "(add3 1) 4 5 = %d\n"
.global 25 "((add3 7) 8) 9 = %d\n"
.global 26 "sub 10 20 = %d\n"
.global 27 "(sub 10) 20 = %d\n"
.global 28 "twice (add3 1 2) 0 = %d\n"
; 19: stdout, 20: print, 21: show, 29: add3

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE add3
    GLOBAL_SET 29

    ; Full application: the arguments pushed last one first.
    PUSH_MARK
    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH_CALL_GLOBAL 29
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    ; add3 1 is a closure (local 0 of main); applied to 2 and 3, then to 4
    ; and 5, it gives each time what the full application gives.
    PUSH_MARK
    CONST_INT 1
    PUSH_CALL_GLOBAL 29
    BIND_LOCAL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    CALL
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 5
    PUSH
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    CALL
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    ; A partial application of a partial application.
    PUSH_MARK
    PUSH_MARK
    CONST_INT 9
    PUSH
    PUSH_MARK
    CONST_INT 8
    PUSH
    PUSH_MARK
    CONST_INT 7
    PUSH_CALL_GLOBAL 29  ; add3 7
    CALL                 ; (add3 7) 8
    CALL                 ; ((add3 7) 8) 9
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    ; Over-application: sub takes one argument and returns a function.
    PUSH_MARK
    PUSH_MARK
    CONST_INT 20
    PUSH
    CONST_INT 10
    PUSH
    MAKE_CLOSURE sub
    CALL
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    ; The same in two steps.
    PUSH_MARK
    PUSH_MARK
    CONST_INT 20
    PUSH
    PUSH_MARK
    CONST_INT 10
    PUSH
    MAKE_CLOSURE sub
    CALL
    CALL
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    ; A partial application passed as a function: twice f x = f (f x) with
    ; f = add3 1 2, which adds 120; twice ends in a TAIL_CALL.
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH_CALL_GLOBAL 29  ; add3 1 2, a closure waiting for c
    PUSH
    MAKE_CLOSURE twice
    CALL
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

add3:                    ; 0: a
    TAKE_ARG             ; 0: b, 1: a
    TAKE_ARG             ; 0: c, 1: b, 2: a
    GET_LOCAL_0
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_1
    MUL_INT
    ADD_INT
    PUSH
    CONST_INT 100
    PUSH
    GET_LOCAL_2
    MUL_INT
    ADD_INT
    RETURN

sub:                     ; 0: x
    MAKE_CLOSURE sub_x   ; captures x
    RETURN
sub_x:                   ; 0: y, 1: x
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    SUB_INT
    RETURN

twice:                   ; 0: f
    TAKE_ARG             ; 0: x, 1: f
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    CALL                 ; f x
    PUSH
    GET_LOCAL_1
    TAIL_CALL            ; f (f x)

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
