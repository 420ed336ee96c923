; The program of the stand-alone executable: it calls the extra primitive of
; its own run-time, number 125 (just after the run-time's 125), with 14,
; prints the result and ends with it as its exit status. The user's C file
; makes that primitive triple its argument: "triple 14 = 42", status 42.
.global 19 "triple 14 = %d\n"

        CONST_INT 14
        PRIM_CALL_1 125
        BIND_LOCAL                  ; local 0: the result
        PUSH
        GLOBAL_GET 19
        PRIM format_int
        BIND_LOCAL                  ; local 0: the line, 1: the result
        CONST_INT 1
        PRIM open_descriptor
        BIND_LOCAL                  ; local 0: standard output, 1: the line
        GET_LOCAL_1
        STRING_LENGTH
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_1
        PUSH
        GET_LOCAL_0
        PRIM output
        GET_LOCAL_0
        PRIM flush
        GET_LOCAL_2
        PRIM sys_exit
