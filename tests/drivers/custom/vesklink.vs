; Stand-in for the outside linker, as veskc runs it:
;   veskrun vesklink -stdlib DIR [-custom TABLE.c] ... -exec OUT DIR/stdlib.zo FILES
;
; With "-custom" it first writes TABLE.c, the primitive table of a stand-alone
; run-time: the run-time's own primitives in their order (asked of the
; run-time this program runs on, through available_primitives), then the
; extra primitives of global 25 that the program it links calls, then the
; null entry that ends each of cprim and names_of_cprim.
;
; Then it "links": the last argument names the program's object (an X.ml is
; taken as its object X.zo, as a linker does), which already is a complete
; bytecode executable, so it is copied to OUT. The table comes first so that
; a missing object makes the driver clean up a table that exists.
;
; Any failure (a file that cannot be opened) writes "vesklink: MESSAGE" on
; standard error and ends with status 3, a status of the linker's own.

.globals 50
.global 19 "-custom"
.global 20 "-exec"
.global 21 block 1 (atom 0, block 1 (atom 7, atom 0))      ; read-only, binary
.global 22 block 1 (atom 1, block 1 (atom 4, block 1 (atom 5, block 1 (atom 7, atom 0))))
                                                          ; write-only, create, truncate, binary
.global 23 ".ml"
.global 24 ".zo"
.global 25 block 0 ("triple")
.global 26 "/* The primitive table of a stand-alone run-time, written by the linker. */\n#include <vesk/prims.h>\n\n"
.global 27 "value "
.global 28 "();\n"
.global 29 "\nc_primitive cprim[] = {\n"
.global 30 "  (c_primitive)"
.global 31 ",\n"
.global 32 "  0\n};\n"
.global 33 "\nconst char *names_of_cprim[] = {\n"
.global 34 "  \""
.global 35 "\",\n"
.global 36 "vesklink: "
.global 37 "\n"
.global 38 "link failed"
; Closures: 40 zo_of, 41 copy, 42 put, 43 put_names.
; State: 44 index into the command line, 45 the table's name (0: none),
; 46 OUT, 47 the last argument, 48 the channel that put writes on, 49 the
; run-time's primitive names.

        MAKE_CLOSURE zo_of
        GLOBAL_SET 40
        MAKE_CLOSURE copy
        GLOBAL_SET 41
        MAKE_CLOSURE put
        GLOBAL_SET 42
        MAKE_CLOSURE put_names
        GLOBAL_SET 43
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
        GLOBAL_GET 19
        PUSH
        GET_LOCAL_0
        EQ_STRING
        JUMP_IF_FALSE not_custom
        GLOBAL_GET 44
        INC_INT
        PUSH
        GLOBAL_GET 15
        VECTOR_GET
        GLOBAL_SET 45
        JUMP skip_value
not_custom:
        GLOBAL_GET 20
        PUSH
        GET_LOCAL_0
        EQ_STRING
        JUMP_IF_FALSE plain
        GLOBAL_GET 44
        INC_INT
        PUSH
        GLOBAL_GET 15
        VECTOR_GET
        GLOBAL_SET 46
skip_value:
        GLOBAL_GET 44
        INC_INT
        GLOBAL_SET 44
        JUMP next
plain:  GET_LOCAL_0
        GLOBAL_SET 47
next:   UNBIND_LOCAL
        GLOBAL_GET 44
        INC_INT
        GLOBAL_SET 44
        JUMP scan

scanned:
        CONST_INT 0
        PUSH
        GLOBAL_GET 45
        JUMP_IF_EQ link             ; no "-custom": no table

        CONST_INT 0x1A4             ; permissions 644 octal
        PUSH
        GLOBAL_GET 22
        PUSH
        GLOBAL_GET 45
        PRIM sys_open
        PRIM open_descriptor
        GLOBAL_SET 48
        CONST_ATOM_0
        PRIM available_primitives
        GLOBAL_SET 49

        ; The extra primitives are declared; the run-time's own are
        ; declared by the header.
        PUSH_MARK
        GLOBAL_GET 26
        PUSH_CALL_GLOBAL 42
        PUSH_MARK
        GLOBAL_GET 25
        PUSH
        GLOBAL_GET 28
        PUSH
        GLOBAL_GET 27
        PUSH_CALL_GLOBAL 43         ; value NAME();

        PUSH_MARK
        GLOBAL_GET 29
        PUSH_CALL_GLOBAL 42
        PUSH_MARK
        GLOBAL_GET 49
        PUSH
        GLOBAL_GET 31
        PUSH
        GLOBAL_GET 30
        PUSH_CALL_GLOBAL 43         ;   (c_primitive)NAME,
        PUSH_MARK
        GLOBAL_GET 25
        PUSH
        GLOBAL_GET 31
        PUSH
        GLOBAL_GET 30
        PUSH_CALL_GLOBAL 43
        PUSH_MARK
        GLOBAL_GET 32
        PUSH_CALL_GLOBAL 42         ;   0 };

        PUSH_MARK
        GLOBAL_GET 33
        PUSH_CALL_GLOBAL 42
        PUSH_MARK
        GLOBAL_GET 49
        PUSH
        GLOBAL_GET 35
        PUSH
        GLOBAL_GET 34
        PUSH_CALL_GLOBAL 43         ;   "NAME",
        PUSH_MARK
        GLOBAL_GET 25
        PUSH
        GLOBAL_GET 35
        PUSH
        GLOBAL_GET 34
        PUSH_CALL_GLOBAL 43
        PUSH_MARK
        GLOBAL_GET 32
        PUSH_CALL_GLOBAL 42

        GLOBAL_GET 48
        PRIM close_out

link:   PUSH_MARK                   ; copy (zo_of last) OUT
        GLOBAL_GET 46
        PUSH
        PUSH_MARK
        GLOBAL_GET 47
        PUSH_CALL_GLOBAL 40
        PUSH_CALL_GLOBAL 41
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

; put_names before after names: puts before, the name and after for each
; string of the array names.
put_names:                          ; local 0: before
        TAKE_ARG                    ; local 0: after, 1: before
        TAKE_ARG                    ; local 0: names, 1: after, 2: before
        CONST_INT 0
        BIND_LOCAL                  ; local 0: i, 1: names, 2: after, 3: before
each:   GET_LOCAL_1
        VECTOR_LENGTH
        PUSH
        GET_LOCAL_0
        JUMP_IF_GE each_end
        PUSH_MARK
        GET_LOCAL_3
        PUSH_CALL_GLOBAL 42
        PUSH_MARK
        GET_LOCAL_0
        PUSH
        GET_LOCAL_1
        VECTOR_GET
        PUSH_CALL_GLOBAL 42
        PUSH_MARK
        GET_LOCAL_2
        PUSH_CALL_GLOBAL 42
        GET_LOCAL_0
        INC_INT
        UNBIND_LOCAL
        BIND_LOCAL
        JUMP each
each_end:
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
