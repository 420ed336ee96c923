; GET_LOCAL n then GET_FIELD i, after a PUSH or not, and PUSH, GET_LOCAL n,
; SET_FIELD i, each run from its first instruction, with the local on the
; stack and then, after MAKE_CLOSURE, in the environment. The record, local
; 6, is (10, 20, 30) moved to the major heap; a young block stored into it
; must survive the next minor collection. A jump to the GET_LOCAL of a
; triple runs the instructions from there alone.
.globals 22
.global 20 "%d\n"
; 19: the standard output channel, 21: show

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    CONST_INT 30
    PUSH
    CONST_INT 20
    PUSH
    CONST_INT 10
    MAKE_BLOCK_3 0
    BIND_LOCAL
    CONST_ATOM_0
    PRIM gc_minor        ; the record moves to the major heap
    CONST_INT 6
    BIND_LOCAL
    CONST_INT 5
    BIND_LOCAL
    CONST_INT 4
    BIND_LOCAL
    CONST_INT 3
    BIND_LOCAL
    CONST_INT 2
    BIND_LOCAL
    CONST_INT 1
    BIND_LOCAL           ; locals 0 to 5: 1 to 6, 6: the record
    JUMP g1
g1:
    GET_LOCAL 6
    GET_FIELD 1          ; 20
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 5
    JUMP g2
g2:
    PUSH
    GET_LOCAL 6
    GET_FIELD 2
    ADD_INT              ; 30 + the 5 pushed
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 4
    PUSH                 ; a word under the stored value
    CONST_INT 77
    MAKE_BLOCK_1 0       ; a young block
    JUMP s1
s1:
    PUSH
    GET_LOCAL 6
    SET_FIELD 0          ; record.0 <- (77)
    VECTOR_LENGTH        ; 0: acc is unit
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    POP                  ; 4: the stored value was popped
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_ATOM_0
    PRIM gc_minor
    GET_LOCAL 6
    GET_FIELD 0
    GET_FIELD_0          ; 77
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 55
    PUSH
    CONST_INT 1
    JUMP j1
    PUSH
j1:
    GET_LOCAL 6
    SET_FIELD 2          ; record.2 <- 55, popped; the 1 not pushed
    CONST_INT 1
    JUMP j2
    PUSH
j2:
    GET_LOCAL 6
    GET_FIELD 2          ; 55; the 1 not pushed
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    MAKE_CLOSURE show    ; the locals move to the environment
    JUMP e1
e1:
    GET_LOCAL 6
    GET_FIELD 1          ; 20
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_INT 99
    JUMP e2
e2:
    PUSH
    GET_LOCAL 6
    SET_FIELD 1          ; record.1 <- 99
    CONST_INT 1
    JUMP e3
e3:
    PUSH
    GET_LOCAL 6
    GET_FIELD 1
    SUB_INT              ; 99 - 1
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

show:                    ; 0: an integer, printed with its line end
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
