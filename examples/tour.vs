; A tour of the kinds of operands: a closure and a call, a jump table behind
; a range check, an exception handler, and a block from the global table.
; Ends with status 42.

.global 19 block 0 (2, "two")

        MAKE_CLOSURE twice      ; a function of one argument
        BIND_LOCAL              ; local 0 <- the closure
        PUSH_MARK
        GLOBAL_GET 19
        GET_FIELD_0             ; 2
        PUSH
        GET_LOCAL_0
        CALL                    ; twice 2 = 4
        PUSH                    ; x = 4
        CONST_INT 3
        PUSH                    ; l = 3
        CONST_INT 5             ; h = 5
        RANGE_CHECK fail fail   ; acc <- x - l = 1
        JUMP_TABLE fail divide fail
divide: PUSH_HANDLER caught
        CONST_INT 0
        PUSH
        CONST_INT 1
        DIV_INT                 ; 1 / 0 raises division by zero
        POP_HANDLER
fail:   CONST_INT 1
        PRIM sys_exit
caught: CONST_INT 42            ; local 0 is the exception
        PRIM sys_exit

twice:  GET_LOCAL_0             ; local 0 is the argument
        PUSH
        GET_LOCAL_0
        ADD_INT
        RETURN
