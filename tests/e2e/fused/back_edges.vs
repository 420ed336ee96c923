; The back edge of a loop: the parameters bound afresh (UNBIND_LOCAL then
; BIND_LOCAL, UNBIND_LOCALS n then BIND_LOCAL), then POLL and JUMP, each
; run from its first instruction. Every loop keeps a local 7 beneath its
; parameters, which must survive. Each loop runs twice: with its locals on
; the stack, and with them moved to the environment (MAKE_CLOSURE) in every
; step, so that the unbinding unpacks the environment. The last loop
; allocates vectors in the major heap, which makes the collector ask for a
; slice: the poll at the back edge serves it and the jump still runs.
.globals 23
.global 20 "%d\n"
; 19: the standard output channel, 21: show, 22: a sum or a count

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21

    ; sum of 100 .. 1, one parameter (local 0), locals cached
    CONST_INT 0
    GLOBAL_SET 22
    CONST_INT 7
    BIND_LOCAL
    CONST_INT 100
    BIND_LOCAL
a_head:
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ a_done
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 22
    ADD_INT
    GLOBAL_SET 22
    GET_LOCAL_0
    DEC_INT
    UNBIND_LOCAL
    BIND_LOCAL
    POLL
    JUMP a_head
a_done:
    GLOBAL_GET 22        ; 5050
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GET_LOCAL_1          ; 7
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCALS 2

    ; sum of 10 .. 1, the locals in the environment at every back edge
    CONST_INT 0
    GLOBAL_SET 22
    CONST_INT 7
    BIND_LOCAL
    CONST_INT 10
    BIND_LOCAL
b_head:
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ b_done
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 22
    ADD_INT
    GLOBAL_SET 22
    MAKE_CLOSURE show
    GET_LOCAL_0
    DEC_INT
    UNBIND_LOCAL
    BIND_LOCAL
    POLL
    JUMP b_head
b_done:
    GLOBAL_GET 22        ; 55
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GET_LOCAL_1          ; 7
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCALS 2

    ; sum of the squares of 10 .. 1, two parameters: local 1 i, local 0
    ; the sum; both dropped, i bound, the new sum bound from the stack
    CONST_INT 7
    BIND_LOCAL
    CONST_INT 10
    BIND_LOCAL
    CONST_INT 0
    BIND_LOCAL
c_head:
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ c_done
    GET_LOCAL_1
    PUSH
    GET_LOCAL_1
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH                 ; the new sum
    GET_LOCAL_1
    DEC_INT
    UNBIND_LOCALS 2
    BIND_LOCAL
    POP
    BIND_LOCAL
    POLL
    JUMP c_head
c_done:
    GET_LOCAL_0          ; 385
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GET_LOCAL_2          ; 7
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCALS 3

    ; the squares of 6 .. 1, the locals in the environment at every back
    ; edge
    CONST_INT 7
    BIND_LOCAL
    CONST_INT 6
    BIND_LOCAL
    CONST_INT 0
    BIND_LOCAL
d_head:
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ d_done
    GET_LOCAL_1
    PUSH
    GET_LOCAL_1
    MUL_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    MAKE_CLOSURE show
    GET_LOCAL_1
    DEC_INT
    UNBIND_LOCALS 2
    BIND_LOCAL
    POP
    BIND_LOCAL
    POLL
    JUMP d_head
d_done:
    GET_LOCAL_0          ; 91
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    GET_LOCAL_2          ; 7
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCALS 3

    ; 500 steps, each allocating 1000 words in the major heap
    CONST_INT 0
    GLOBAL_SET 22
    CONST_INT 500
    BIND_LOCAL
e_head:
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ e_done
    CONST_INT 0
    PUSH
    CONST_INT 1000
    MAKE_VECTOR
    GLOBAL_GET 22
    INC_INT
    GLOBAL_SET 22
    GET_LOCAL_0
    DEC_INT
    UNBIND_LOCAL
    BIND_LOCAL
    POLL
    JUMP e_head
e_done:
    GLOBAL_GET 22        ; 500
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
