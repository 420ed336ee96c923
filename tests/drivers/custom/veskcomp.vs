; Stand-in for the outside compiler, as veskc runs it:
;   veskrun veskcomp -stdlib DIR ... SOURCES
;
; The "source" X.ml given to it is a program already assembled into a
; bytecode executable; compiling it writes the object X.zo, a copy of it,
; which the stand-in linker takes. Arguments that do not end in ".ml" are
; passed over. A source that cannot be read writes "veskcomp: MESSAGE" on
; standard error and ends with status 3.

.globals 50
.global 21 block 1 (atom 0, block 1 (atom 7, atom 0))      ; read-only, binary
.global 22 block 1 (atom 1, block 1 (atom 4, block 1 (atom 5, block 1 (atom 7, atom 0))))
                                                          ; write-only, create, truncate, binary
.global 23 ".ml"
.global 24 ".zo"
.global 36 "veskcomp: "
.global 37 "\n"
.global 38 "compilation failed"
; Closures: 40 zo_of, 41 copy, 42 put. State: 44 index into the command
; line, 48 the channel that put writes on.

        MAKE_CLOSURE zo_of
        GLOBAL_SET 40
        MAKE_CLOSURE copy
        GLOBAL_SET 41
        MAKE_CLOSURE put
        GLOBAL_SET 42
        PUSH_HANDLER failed

        CONST_INT 1
        GLOBAL_SET 44
scan:   GLOBAL_GET 15
        VECTOR_LENGTH
        PUSH
        GLOBAL_GET 44
        JUMP_IF_GE scanned          ; index >= number of arguments
        GLOBAL_GET 44
        PUSH
        GLOBAL_GET 15
        VECTOR_GET
        BIND_LOCAL                  ; local 0: the argument
        PUSH_MARK
        GET_LOCAL_0
        PUSH_CALL_GLOBAL 40
        BIND_LOCAL                  ; local 0: its object, 1: the argument
        GET_LOCAL_1
        PUSH
        GET_LOCAL_0
        JUMP_IF_EQ next             ; the very same string: not a source
        PUSH_MARK                   ; copy argument object
        GET_LOCAL_0
        PUSH
        GET_LOCAL_1
        PUSH_CALL_GLOBAL 41
next:   UNBIND_LOCALS 2
        GLOBAL_GET 44
        INC_INT
        GLOBAL_SET 44
        JUMP scan

scanned:
        POP_HANDLER
        CONST_INT 0
        PRIM sys_exit

failed:                             ; local 0: the exception
        CONST_INT 2
        PRIM open_descriptor
        GLOBAL_SET 48
        PUSH_MARK
        GLOBAL_GET 36
        PUSH_CALL_GLOBAL 42
        GET_LOCAL_0                 ; a system error carries its message
        JUMP_IF_NOT_TAG 1 no_message
        PUSH_MARK
        GET_LOCAL_0
        GET_FIELD_0
        PUSH_CALL_GLOBAL 42
        JUMP message_end
no_message:
        PUSH_MARK
        GLOBAL_GET 38
        PUSH_CALL_GLOBAL 42
message_end:
        PUSH_MARK
        GLOBAL_GET 37
        PUSH_CALL_GLOBAL 42
        GLOBAL_GET 48
        PRIM flush
        CONST_INT 3
        PRIM sys_exit

; put s: writes the string s on the channel of global 48.
put:    GET_LOCAL_0
        STRING_LENGTH
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_0
        PUSH
        GLOBAL_GET 48
        PRIM output
        RETURN

; zo_of name: the object file of a source X.ml, a fresh string X.zo; any
; other name is returned itself.
zo_of:  GET_LOCAL_0                 ; local 0: name
        STRING_LENGTH
        PUSH
        CONST_INT 3
        JUMP_IF_GT same             ; shorter than ".ml"
        CONST_INT 3
        PRIM create_string
        BIND_LOCAL                  ; local 0: its last 3 bytes, 1: name
        CONST_INT 3
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_0
        PUSH
        CONST_INT 3
        PUSH
        GET_LOCAL_1
        STRING_LENGTH
        SUB_INT
        PUSH
        GET_LOCAL_1
        PRIM blit_string            ; blit name (length-3) tail 0 3
        GLOBAL_GET 23
        PUSH
        GET_LOCAL_0
        EQ_STRING
        JUMP_IF_FALSE same_1
        GET_LOCAL_1
        STRING_LENGTH
        PRIM create_string
        BIND_LOCAL                  ; local 0: the object's name, 1: tail, 2: name
        GET_LOCAL_2
        STRING_LENGTH
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_0
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_2
        PRIM blit_string            ; blit name 0 object 0 length
        CONST_INT 3
        PUSH
        CONST_INT 3
        PUSH
        GET_LOCAL_0
        STRING_LENGTH
        SUB_INT
        PUSH
        GET_LOCAL_0
        PUSH
        CONST_INT 0
        PUSH
        GLOBAL_GET 24
        PRIM blit_string            ; blit ".zo" 0 object (length-3) 3
        GET_LOCAL_0
        RETURN
same:   GET_LOCAL_0
        RETURN
same_1: GET_LOCAL_1
        RETURN

; copy source destination: copies the bytes of the file source into the
; file destination, created or truncated.
copy:   TAKE_ARG                    ; local 0: destination, 1: source
        CONST_INT 0
        PUSH
        GLOBAL_GET 21
        PUSH
        GET_LOCAL_1
        PRIM sys_open
        PRIM open_descriptor
        BIND_LOCAL                  ; local 0: in, 1: destination, 2: source
        CONST_INT 0x1A4
        PUSH
        GLOBAL_GET 22
        PUSH
        GET_LOCAL_1
        PRIM sys_open
        PRIM open_descriptor
        BIND_LOCAL                  ; local 0: out, 1: in
        CONST_INT 4096
        PRIM create_string
        BIND_LOCAL                  ; local 0: buffer, 1: out, 2: in
chunk:  CONST_INT 4096
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_0
        PUSH
        GET_LOCAL_2
        PRIM input
        BIND_LOCAL                  ; local 0: count, 1: buffer, 2: out, 3: in
        CONST_INT 0
        PUSH
        GET_LOCAL_0
        JUMP_IF_EQ copied           ; 0 only at the end of the file
        GET_LOCAL_0
        PUSH
        CONST_INT 0
        PUSH
        GET_LOCAL_1
        PUSH
        GET_LOCAL_2
        PRIM output
        UNBIND_LOCAL
        JUMP chunk
copied: GET_LOCAL_3
        PRIM close_in
        GET_LOCAL_2
        PRIM close_out
        RETURN
