; Locals: GET_LOCAL n, BIND_LOCAL, UNBIND_LOCAL and UNBIND_LOCALS (also when
; the locals to drop reach into the heap environment, whose other fields
; then move back to the cache), BIND_REC_CLOSURE, MAKE_DUMMY and FILL_DUMMY.
.globals 60
.global 22 "8 locals: local 7 = %d, "
.global 23 "local 5 = %d, "
.global 24 "from the environment: local 7 = %d\n"
.global 25 "UNBIND_LOCALS 3 across the environment: %d "
.global 26 "%d "
.global 27 "%d\n"
.global 28 "the closure still sees 4 3 2 1: %d\n"
.global 29 "UNBIND_LOCAL of an environment field: %d "
.global 30 "BIND_REC_CLOSURE: acc is local 0: %d, "
.global 31 "sum 10 + 1000 = %d\n"
.global 32 "FILL_DUMMY: tag %d, "
.global 33 "head %d, "
.global 34 "tail is itself: %d, "
.global 35 "the closure sees it: %d\n"
.global 38 "an atom: %d\n"
; 19: stdout, 20: print, 21: show, 40: peek, 41: get_p

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE many
    CALL
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE unbind
    CALL
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE rec
    CALL
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE dummy
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

; Eight locals 17 .. 10 (local 0 is 17), read from the cache, then from the
; environment once a closure has flushed them.
many:                    ; 0: unused
    CONST_INT 10
    BIND_LOCAL
    CONST_INT 11
    BIND_LOCAL
    CONST_INT 12
    BIND_LOCAL
    CONST_INT 13
    BIND_LOCAL
    CONST_INT 14
    BIND_LOCAL
    CONST_INT 15
    BIND_LOCAL
    CONST_INT 16
    BIND_LOCAL
    UNBIND_LOCALS 0      ; drops nothing
    CONST_INT 17
    BIND_LOCAL           ; 0: 17 ... 6: 11, 7: 10, 8: the argument
    PUSH_MARK
    GET_LOCAL 7
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_5
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    MAKE_CLOSURE many    ; any closure: it flushes the cache
    PUSH_MARK
    GET_LOCAL 7
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    RETURN

unbind:                  ; 0: unused
    CONST_INT 1
    BIND_LOCAL
    CONST_INT 2
    BIND_LOCAL
    CONST_INT 3
    BIND_LOCAL
    CONST_INT 4
    BIND_LOCAL           ; 0: 4, 1: 3, 2: 2, 3: 1, 4: the argument
    MAKE_CLOSURE peek    ; the environment is now (4, 3, 2, 1, arg)
    GLOBAL_SET 40
    BIND_LOCAL
    CONST_INT 5
    BIND_LOCAL           ; cache: 5, peek; environment: 4 3 2 1 arg
    UNBIND_LOCALS 3      ; drops 5, peek and 4: 0: 3, 1: 2, 2: 1, 3: arg
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 40
    CALL
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    MAKE_CLOSURE peek    ; environment (3, 2, 1, arg), nothing cached
    UNBIND_LOCAL         ; 0: 2, 1: 1
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    RETURN
peek:                    ; 0: unused, 1..4: what unbind had bound
    GET_LOCAL_4          ; 1000 l1 + 100 l2 + 10 l3 + l4
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_3
    MUL_INT
    ADD_INT
    PUSH
    CONST_INT 100
    PUSH
    GET_LOCAL_2
    MUL_INT
    ADD_INT
    PUSH
    CONST_INT 1000
    PUSH
    GET_LOCAL_1
    MUL_INT
    ADD_INT
    RETURN

; sumk n = if n = 0 then k else n + sumk (n-1), with k = 1000 a local of
; rec, and sumk reaching itself as its variable 0.
rec:                     ; 0: unused
    CONST_INT 1000
    BIND_LOCAL
    BIND_REC_CLOSURE sumk
    PUSH
    GET_LOCAL_0
    EQ
    TAG_OF
    PUSH_MARK
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    CALL
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21
    RETURN
sumk:                    ; 0: n, 1: sumk, 2: k
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ sumk_zero
    PUSH_MARK
    GET_LOCAL_0
    DEC_INT
    PUSH
    GET_LOCAL_1
    CALL
    PUSH
    GET_LOCAL_0
    ADD_INT
    RETURN
sumk_zero:
    GET_LOCAL_2
    RETURN

; let rec p = (box 7) :: p, the placeholder promoted by a minor collection
; before it is filled with a young value, and captured by a closure
; before that.
dummy:                   ; 0: unused
    MAKE_DUMMY 2
    BIND_LOCAL           ; 0: p
    MAKE_CLOSURE get_p
    GLOBAL_SET 41
    CONST_ATOM_0
    PRIM gc_minor
    GET_LOCAL_0
    PUSH
    CONST_INT 7
    MAKE_BLOCK_1 0       ; a young box
    MAKE_BLOCK_2 1       ; box 7 :: p
    PUSH
    GET_LOCAL_0
    FILL_DUMMY
    CONST_ATOM_0
    PRIM gc_minor        ; the box is reached only through p
    CONST_INT 9
    PUSH
    PUSH
    PUSH
    MAKE_BLOCK_4 0       ; reuse the minor heap
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH
    GET_LOCAL_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 41
    CALL
    PUSH
    GET_LOCAL_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    RETURN
get_p:                   ; 0: unused, 1: p
    GET_LOCAL_1
    RETURN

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
