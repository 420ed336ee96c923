; A call of a global whose last argument is a local less one, pushed after
; another argument (PUSH, GET_LOCAL_n, DEC_INT, PUSH_CALL_GLOBAL), run from
; its first instruction, the local on the stack and in the environment; a
; jump to the local of such a sequence, which must run alone; the same for a
; tail call on a local plus one (PUSH, GET_LOCAL_n, INC_INT,
; PUSH_TAIL_CALL_GLOBAL); and the return of local 0 (GET_LOCAL_0, RETURN)
; read from the environment.
.globals 29
.global 20 "%d\n"
; 19: the standard output channel, 21: show, 22: print, 23: diff,
; 24: from_env, 25: first_from_env, 26: tail_next, 27: tail_next_env,
; 28: tail_next_jumped

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE print
    GLOBAL_SET 22
    MAKE_CLOSURE diff
    GLOBAL_SET 23
    MAKE_CLOSURE from_env
    GLOBAL_SET 24
    MAKE_CLOSURE first_from_env
    GLOBAL_SET 25
    MAKE_CLOSURE tail_next
    GLOBAL_SET 26
    MAKE_CLOSURE tail_next_env
    GLOBAL_SET 27
    MAKE_CLOSURE tail_next_jumped
    GLOBAL_SET 28
    CONST_INT 100
    BIND_LOCAL            ; 0: 100
    CONST_INT 30
    BIND_LOCAL            ; 0: 30, 1: 100
    PUSH_MARK
    CONST_INT 7
    JUMP a1
a1:
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_CALL_GLOBAL 23   ; diff 99 7
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 92
    PUSH_MARK
    CONST_INT 8
    PUSH
    CONST_INT 50
    PUSH
    GLOBAL_GET 24
    CALL                  ; from_env 50 8
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 41
    PUSH_MARK
    CONST_INT 5
    PUSH                  ; the second argument
    JUMP k1
    PUSH                  ; jumped over: the sequence begins here
k1:
    GET_LOCAL_1
    DEC_INT
    PUSH_CALL_GLOBAL 23   ; diff 99 5
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 94
    PUSH_MARK
    CONST_INT 77
    PUSH
    GLOBAL_GET 25
    CALL                  ; first_from_env 77
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 77
    PUSH_MARK
    CONST_INT 8
    PUSH
    CONST_INT 50
    PUSH
    GLOBAL_GET 26
    CALL                  ; tail_next 50 8
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 43
    PUSH_MARK
    CONST_INT 8
    PUSH
    CONST_INT 60
    PUSH
    GLOBAL_GET 27
    CALL                  ; tail_next_env 60 8
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 53
    PUSH_MARK
    CONST_INT 8
    PUSH
    CONST_INT 70
    PUSH
    GLOBAL_GET 28
    CALL                  ; tail_next_jumped 70 8
    PUSH_MARK
    PUSH
    GLOBAL_GET 21
    CALL                  ; 63
    GLOBAL_GET 19
    PRIM flush
    HALT

diff:                     ; diff x y = x - y
    TAKE_ARG              ; 0: y, 1: x
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    SUB_INT
    RETURN

from_env:                 ; from_env x y = diff (x - 1) y, x read from the environment
    TAKE_ARG              ; 0: y, 1: x
    MAKE_CLOSURE show     ; the locals move to the environment
    PUSH_MARK
    GET_LOCAL_0
    JUMP e1
e1:
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_CALL_GLOBAL 23
    RETURN

tail_next:                ; tail_next x y = diff (x + 1) y, a tail call
    TAKE_ARG              ; 0: y, 1: x
    GET_LOCAL_0
    JUMP n1
n1:
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 23

tail_next_env:            ; the same, x read from the environment
    TAKE_ARG              ; 0: y, 1: x
    MAKE_CLOSURE show     ; the locals move to the environment
    GET_LOCAL_0
    JUMP v1
v1:
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 23

tail_next_jumped:         ; the same, y pushed apart and the local jumped to
    TAKE_ARG              ; 0: y, 1: x
    GET_LOCAL_0
    PUSH                  ; the argument y
    JUMP j1
    PUSH                  ; jumped over: the sequence begins here
j1:
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 23

first_from_env:           ; first_from_env x = x, x read from the environment
    MAKE_CLOSURE show     ; local 0 moves to the environment
    GET_LOCAL_0
    RETURN

show:                     ; 0: an integer, printed with its line end
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_int
    PUSH
    GLOBAL_GET 22
    CALL
    RETURN

print:                    ; 0: a string
    GET_LOCAL_0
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
