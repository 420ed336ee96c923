; The launcher of the library directory's native programs. The drivers run
; `veskrun $VESKLIB/NAME ARGS...` for the compiler, the linker and the
; toplevel tools, so each NAME there is this bytecode program, installed once
; under every name. It runs DIR/bin/NAME ARGS..., where DIR/NAME is its own
; path (argument 0), through the shell with every word single-quoted (a quote
; inside a word becomes '\''), and ends with the native program's exit
; status, or 128 + the signal's number when a signal killed it.
;
; The command is built in two passes over the words: the first counts its
; bytes, the second writes them into a string of that size.

.globals 32
.global 19 "bin/"
; State: 21 the command line, 22 the native program's path, 23 the command,
; 24 its length so far, 25 the word, 26 the pass (0 counting, 1 writing),
; 27 the byte index, 28 the current word, 31 put (a closure).

        MAKE_CLOSURE put
        GLOBAL_SET 31
        GLOBAL_GET 15
        GLOBAL_SET 21

        ; The last '/' of argument 0 (-1 when there is none).
        CONST_INT 0
        PUSH
        GLOBAL_GET 21
        VECTOR_GET
        GLOBAL_SET 28
        GLOBAL_GET 28
        STRING_LENGTH
        DEC_INT
        GLOBAL_SET 27
find:   CONST_INT 0
        PUSH
        GLOBAL_GET 27
        JUMP_IF_LT found            ; index < 0
        GLOBAL_GET 27
        PUSH
        GLOBAL_GET 28
        STRING_GET
        PUSH
        CONST_INT '/'
        JUMP_IF_EQ found
        GLOBAL_GET 27
        DEC_INT
        GLOBAL_SET 27
        JUMP find

        ; native = argument 0 up to its '/', "bin/", then the rest.
found:  GLOBAL_GET 28
        STRING_LENGTH
        PUSH
        CONST_INT 4
        ADD_INT
        PRIM create_string
        GLOBAL_SET 22
        GLOBAL_GET 27               ; blit arg0 0 native 0 (slash + 1)
        INC_INT
        PUSH
        CONST_INT 0
        PUSH
        GLOBAL_GET 22
        PUSH
        CONST_INT 0
        PUSH
        GLOBAL_GET 28
        PRIM blit_string
        CONST_INT 4                 ; blit "bin/" 0 native (slash + 1) 4
        PUSH
        GLOBAL_GET 27
        INC_INT
        PUSH
        GLOBAL_GET 22
        PUSH
        CONST_INT 0
        PUSH
        GLOBAL_GET 19
        PRIM blit_string
        GLOBAL_GET 27               ; blit arg0 (slash + 1) native (slash + 5) (length - slash - 1)
        INC_INT
        PUSH
        GLOBAL_GET 28
        STRING_LENGTH
        SUB_INT
        PUSH
        CONST_INT 5
        PUSH
        GLOBAL_GET 27
        ADD_INT
        PUSH
        GLOBAL_GET 22
        PUSH
        GLOBAL_GET 27
        INC_INT
        PUSH
        GLOBAL_GET 28
        PRIM blit_string

        CONST_INT 0
        GLOBAL_SET 26
pass:   CONST_INT 0
        GLOBAL_SET 24
        CONST_INT 0
        GLOBAL_SET 25
word:   GLOBAL_GET 21
        VECTOR_LENGTH
        PUSH
        GLOBAL_GET 25
        JUMP_IF_GE words_done
        GLOBAL_GET 22               ; word 0 is the native program
        GLOBAL_SET 28
        CONST_INT 0
        PUSH
        GLOBAL_GET 25
        JUMP_IF_EQ quote
        GLOBAL_GET 25
        PUSH
        GLOBAL_GET 21
        VECTOR_GET
        GLOBAL_SET 28
quote:  PUSH_MARK
        CONST_INT '\''
        PUSH_CALL_GLOBAL 31
        CONST_INT 0
        GLOBAL_SET 27
byte:   GLOBAL_GET 28
        STRING_LENGTH
        PUSH
        GLOBAL_GET 27
        JUMP_IF_GE bytes_done
        GLOBAL_GET 27
        PUSH
        GLOBAL_GET 28
        STRING_GET
        PUSH
        CONST_INT '\''
        JUMP_IF_NE plain
        PUSH_MARK                   ; a quote: close, escaped quote, reopen
        CONST_INT '\''
        PUSH_CALL_GLOBAL 31
        PUSH_MARK
        CONST_INT '\\'
        PUSH_CALL_GLOBAL 31
        PUSH_MARK
        CONST_INT '\''
        PUSH_CALL_GLOBAL 31
plain:  PUSH_MARK
        GLOBAL_GET 27
        PUSH
        GLOBAL_GET 28
        STRING_GET
        PUSH_CALL_GLOBAL 31
        GLOBAL_GET 27
        INC_INT
        GLOBAL_SET 27
        JUMP byte
bytes_done:
        PUSH_MARK
        CONST_INT '\''
        PUSH_CALL_GLOBAL 31
        PUSH_MARK
        CONST_INT ' '
        PUSH_CALL_GLOBAL 31
        GLOBAL_GET 25
        INC_INT
        GLOBAL_SET 25
        JUMP word
words_done:
        CONST_INT 0
        PUSH
        GLOBAL_GET 26
        JUMP_IF_NE run              ; the command is written
        GLOBAL_GET 24
        PRIM create_string
        GLOBAL_SET 23
        CONST_INT 1
        GLOBAL_SET 26
        JUMP pass

run:    GLOBAL_GET 23
        PRIM sys_system_command
        BIND_LOCAL                  ; local 0: the wait status
        CONST_INT 127
        PUSH
        GET_LOCAL_0
        AND_INT
        BIND_LOCAL                  ; local 0: the signal, 1: the wait status
        CONST_INT 0
        PUSH
        GET_LOCAL_0
        JUMP_IF_NE killed
        CONST_INT 8
        PUSH
        GET_LOCAL_1
        LSR_INT
        PUSH
        CONST_INT 255
        AND_INT
        PRIM sys_exit
killed: CONST_INT 128
        PUSH
        GET_LOCAL_0
        ADD_INT
        PRIM sys_exit

; put c: in the writing pass, byte (length so far) of the command <- c;
; in both passes the length grows by one.
put:    CONST_INT 0                 ; local 0: c
        PUSH
        GLOBAL_GET 26
        JUMP_IF_EQ counted
        GET_LOCAL_0
        PUSH
        GLOBAL_GET 24
        PUSH
        GLOBAL_GET 23
        STRING_SET
counted:
        GLOBAL_GET 24
        INC_INT
        GLOBAL_SET 24
        RETURN
