; exceptions 3000000: for i = 1..n, acc + (try middle i with Found k -> k),
; where middle x = 1 + thrower x and thrower x raises Found (x mod 3).
; Found is the exception of tag 8 with one field.
.globals 25
.global 19 "%d\n"
.global 24 3000000
; 20: stdout, 21: thrower, 22: middle, 23: loop

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE thrower
    GLOBAL_SET 21
    MAKE_CLOSURE middle
    GLOBAL_SET 22
    MAKE_CLOSURE loop
    GLOBAL_SET 23
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 24
    PUSH
    CONST_INT 1
    PUSH_CALL_GLOBAL 23
    PUSH
    GLOBAL_GET 19
    PRIM format_int
    BIND_LOCAL
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    GLOBAL_GET 20
    PRIM flush
    HALT

thrower:                 ; 0: x
    CONST_INT 3
    PUSH
    GET_LOCAL_0
    MOD_INT
    MAKE_BLOCK_1 8       ; Found (x mod 3)
    RAISE

middle:                  ; 0: x
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 21
    PUSH
    CONST_INT 1
    ADD_INT
    RETURN

; loop i n acc = if i > n then acc
;                else loop (i+1) n (acc + (try middle i with Found k -> k))
loop:                    ; 0: i
    TAKE_ARG
    TAKE_ARG             ; 0: acc, 1: n, 2: i
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    JUMP_IF_LE step
    GET_LOCAL_0
    RETURN
step:
    PUSH_HANDLER handler
    PUSH_MARK
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 22
    POP_HANDLER
    JUMP next
handler:                 ; 0: the exception, 1: acc, 2: n, 3: i
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 8 reraise
    GET_FIELD_0
    UNBIND_LOCAL
    JUMP next
reraise:
    GET_LOCAL_0
    RAISE
next:                    ; acc: the value of the try
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 23
