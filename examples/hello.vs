; Prints a greeting on standard output and ends with status 0.
;
; No global holds a channel when a program starts, so the program opens one
; on descriptor 1 itself, writes the string of global 19 with `output`, and
; flushes the channel before HALT (the run-time flushes no channel at exit).

.global 19 "Hello, world!\n"

        CONST_INT 1             ; descriptor 1, standard output
        PRIM open_descriptor    ; acc <- a channel on it
        BIND_LOCAL              ; local 0 <- the channel

        ; output(channel, string, start, length): acc holds the first
        ; argument, the others are pushed last one first.
        GLOBAL_GET 19
        STRING_LENGTH
        PUSH                    ; length
        CONST_INT 0
        PUSH                    ; start
        GLOBAL_GET 19
        PUSH                    ; string
        GET_LOCAL_0             ; channel
        PRIM output

        GET_LOCAL_0
        PRIM flush
        HALT
