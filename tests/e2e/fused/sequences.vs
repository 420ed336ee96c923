; Fused sequences of three and four instructions, and the pairs that end in
; PUSH or RETURN, must each do what their instructions do one by one. A jump
; to each sequence makes it run from its first instruction; the locals are
; read from the stack and, after MAKE_CLOSURE, from the environment.
.globals 26
.global 20 "%d\n"
.global 22 "zero\n"
; 19: the standard output channel, 21: show, 23: print, 24: length, 25: shifted

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE print
    GLOBAL_SET 23
    MAKE_CLOSURE length
    GLOBAL_SET 24
    MAKE_CLOSURE shifted
    GLOBAL_SET 25
    PUSH_MARK
    CONST_INT -23
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 9
    PUSH
    CONST_INT 0
    PUSH
    MAKE_CLOSURE constants
    CALL
    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE idioms
    CALL
    PUSH_MARK
    CONST_INT 1
    PUSH
    CONST_INT 10
    PUSH
    CONST_INT 100
    PUSH
    CONST_INT 1000
    PUSH
    MAKE_CLOSURE pairs
    CALL
    PUSH_MARK
    CONST_INT 5
    PUSH
    MAKE_CLOSURE blocks
    CALL
    PUSH_MARK
    CONST_INT 50
    PUSH
    CONST_INT 40
    PUSH
    CONST_INT 30
    PUSH
    CONST_INT 20
    PUSH
    CONST_INT 10
    PUSH
    MAKE_CLOSURE far_jumps
    CALL
    GLOBAL_GET 19
    PRIM flush
    HALT

; x op k with x a local and k a small constant; the result is then the
; argument of show. Then the arithmetic pairs that push their result, and
; zero divisors raising from either kind.
constants:               ; 0: -23
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: -23, 1: 100, 2: 9, 3: 0
    PUSH_MARK
    JUMP s1
s1:
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s2
s2:
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s3
s3:
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    MUL_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s4
s4:
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s5
s5:
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s6
s6:
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s7
s7:
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s8
s8:
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    MUL_INT
    PUSH
    GLOBAL_GET 21
    CALL
    MAKE_CLOSURE show    ; the locals move to the environment
    PUSH_MARK
    JUMP s9
s9:
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s10
s10:
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s11
s11:
    CONST_INT 7
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s12
s12:
    CONST_INT 7
    PUSH
    GET_LOCAL_2
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s13
s13:
    CONST_INT 7
    PUSH
    GET_LOCAL_2
    MUL_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s14
s14:
    CONST_INT 7
    PUSH
    GET_LOCAL_2
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s15
s15:
    CONST_INT 7
    PUSH
    GET_LOCAL_2
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP p16
p16:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP p17
p17:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP p18
p18:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    MUL_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP p19
p19:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    DIV_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP p20
p20:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    MOD_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_HANDLER h21
    JUMP z22
z22:
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    DIV_INT
    POP_HANDLER
    CONST_ATOM_0
    RETURN            ; not reached
h21:
    UNBIND_LOCAL         ; the exception
    PUSH_MARK
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 23
    CALL
    PUSH_HANDLER h24
    JUMP z25
z25:
    GET_LOCAL_3
    PUSH
    GET_LOCAL_1
    MOD_INT
    PUSH
    POP_HANDLER
    CONST_ATOM_0
    RETURN            ; not reached
h24:
    UNBIND_LOCAL         ; the exception
    PUSH_MARK
    GLOBAL_GET 22
    PUSH
    GLOBAL_GET 23
    CALL
    CONST_ATOM_0
    RETURN

; The idioms of functions over lists: a cons made as an argument, the
; entry of a two-argument function (applied fully and partially), and a
; tail call on the tail of a list.
idioms:                  ; 0: the unit argument
    CONST_INT 9
    PUSH
    CONST_INT 100
    BIND_LOCAL           ; 0: 100, 1: ()
    JUMP i1
i1:
    MAKE_BLOCK_2 0       ; [100; 9]
    PUSH
    GET_LOCAL_1
    BIND_LOCAL           ; 0: (), 1: 100, 2: ()
    POP
    BIND_LOCAL           ; 0: [100; 9], 1: (), 2: 100
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 0
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 1
    PUSH
    GLOBAL_GET 21
    CALL
    JUMP i2
i2:
    PUSH_MARK
    GET_LOCAL_2
    DEC_INT
    PUSH_CALL_GLOBAL 21  ; show (100 - 1)
    JUMP i3
i3:
    PUSH_MARK
    GET_LOCAL_2
    JUMP i4
i4:
    DEC_INT
    DEC_INT
    PUSH_CALL_GLOBAL 21  ; show (100 - 2)
    UNBIND_LOCALS 3
    CONST_ATOM_0
    PUSH
    CONST_INT 9
    MAKE_BLOCK_2 1
    PUSH
    CONST_INT 8
    MAKE_BLOCK_2 1
    PUSH
    CONST_INT 7
    MAKE_BLOCK_2 1
    BIND_LOCAL           ; 0: [7; 8; 9]
    PUSH_MARK
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 24
    CALL                 ; length [7; 8; 9] 0
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 10
    PUSH
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 24
    CALL                 ; length [7; 8; 9], partially
    CALL                 ; ... then 10
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 30
    PUSH
    GLOBAL_GET 25
    CALL                 ; shifted 30 2
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 4
    PUSH
    PUSH_MARK
    CONST_INT 40
    PUSH
    GLOBAL_GET 25
    CALL                 ; shifted 40, partially
    CALL                 ; ... then 4
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK            ; weighed 1 2 3 4 5, at once, then partially
    PUSH_MARK            ; after 1, 2 and 4 of its arguments
    CONST_INT 5
    PUSH
    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    MAKE_CLOSURE weighed
    CALL
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 5
    PUSH
    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    PUSH_MARK
    CONST_INT 1
    PUSH
    MAKE_CLOSURE weighed
    CALL
    CALL
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 5
    PUSH
    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    MAKE_CLOSURE weighed
    CALL
    CALL
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    PUSH_MARK
    CONST_INT 5
    PUSH
    PUSH_MARK
    CONST_INT 4
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 2
    PUSH
    CONST_INT 1
    PUSH
    MAKE_CLOSURE weighed
    CALL
    CALL
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_ATOM_0
    RETURN

; weighed a b c d e = a + 10 b + 100 c + 1000 d + 10000 e: four TAKE_ARGs.
weighed:                 ; 0: a
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: e, 1: d, 2: c, 3: b, 4: a
    GET_LOCAL_0
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL_3
    ADD_INT
    PUSH
    CONST_INT 10
    MUL_INT
    PUSH
    GET_LOCAL 4
    ADD_INT
    RETURN

length:                  ; length l n: n plus the length of l
    TAKE_ARG             ; 0: n, 1: l
    GET_LOCAL_1
    JUMP_IF_NOT_TAG 1 length_done
    GET_LOCAL_0
    INC_INT
    PUSH
    JUMP length_next
length_next:
    GET_LOCAL_1
    GET_FIELD_1
    PUSH_TAIL_CALL_GLOBAL 24
length_done:
    GET_LOCAL_0
    RETURN

shifted:                 ; shifted x y = y - (x + 5)
    TAKE_ARG             ; 0: y, 1: x
    CONST_INT 5
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    GET_LOCAL_0
    SUB_INT
    RETURN

; Each ordered pair of distinct locals among 0..3: local b less local a.
pairs:                   ; 0: 1
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: 1, 1: 10, 2: 100, 3: 1000
    PUSH_MARK
    JUMP s27
s27:
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s28
s28:
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s29
s29:
    GET_LOCAL_0
    PUSH
    GET_LOCAL_3
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s30
s30:
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s31
s31:
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s32
s32:
    GET_LOCAL_1
    PUSH
    GET_LOCAL_3
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s33
s33:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_0
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s34
s34:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_1
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s35
s35:
    GET_LOCAL_2
    PUSH
    GET_LOCAL_3
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s36
s36:
    GET_LOCAL_3
    PUSH
    GET_LOCAL_0
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s37
s37:
    GET_LOCAL_3
    PUSH
    GET_LOCAL_1
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP s38
s38:
    GET_LOCAL_3
    PUSH
    GET_LOCAL_2
    SUB_INT
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_ATOM_0
    RETURN

; Blocks of one, two and three fields made and returned at once.
blocks:                  ; 0: x
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    MAKE_CLOSURE block1
    CALL
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 0
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    MAKE_CLOSURE block2
    CALL
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 0
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 1
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    MAKE_CLOSURE block3
    CALL
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 0
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 1
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD 2
    PUSH
    GLOBAL_GET 21
    CALL
    UNBIND_LOCAL
    CONST_ATOM_0
    RETURN

block1:                 ; x: [x; x+1; ...]
    GET_LOCAL_0
    JUMP m39
m39:
    MAKE_BLOCK_1 0
    RETURN

block2:                 ; x: [x; x+1; ...]
    GET_LOCAL_0
    INC_INT
    PUSH
    GET_LOCAL_0
    JUMP m40
m40:
    MAKE_BLOCK_2 0
    RETURN

block3:                 ; x: [x; x+1; ...]
    GET_LOCAL_0
    INC_INT
    INC_INT
    PUSH
    GET_LOCAL_0
    INC_INT
    PUSH
    GET_LOCAL_0
    JUMP m41
m41:
    MAKE_BLOCK_3 0
    RETURN

; GET_LOCAL 4 (10) compared with k by each conditional jump: 1 when taken.
far_jumps:               ; 0: 10
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 4: 10
    PUSH_MARK
    JUMP j42
j42:
    CONST_INT 10
    PUSH
    GET_LOCAL 4
    JUMP_IF_EQ t43
    CONST_INT 0
    JUMP q44
t43:
    CONST_INT 1
q44:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j45
j45:
    CONST_INT 9
    PUSH
    GET_LOCAL 4
    JUMP_IF_EQ t46
    CONST_INT 0
    JUMP q47
t46:
    CONST_INT 1
q47:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j48
j48:
    CONST_INT 11
    PUSH
    GET_LOCAL 4
    JUMP_IF_EQ t49
    CONST_INT 0
    JUMP q50
t49:
    CONST_INT 1
q50:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j51
j51:
    CONST_INT 10
    PUSH
    GET_LOCAL 4
    JUMP_IF_NE t52
    CONST_INT 0
    JUMP q53
t52:
    CONST_INT 1
q53:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j54
j54:
    CONST_INT 9
    PUSH
    GET_LOCAL 4
    JUMP_IF_NE t55
    CONST_INT 0
    JUMP q56
t55:
    CONST_INT 1
q56:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j57
j57:
    CONST_INT 11
    PUSH
    GET_LOCAL 4
    JUMP_IF_NE t58
    CONST_INT 0
    JUMP q59
t58:
    CONST_INT 1
q59:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j60
j60:
    CONST_INT 10
    PUSH
    GET_LOCAL 4
    JUMP_IF_LT t61
    CONST_INT 0
    JUMP q62
t61:
    CONST_INT 1
q62:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j63
j63:
    CONST_INT 9
    PUSH
    GET_LOCAL 4
    JUMP_IF_LT t64
    CONST_INT 0
    JUMP q65
t64:
    CONST_INT 1
q65:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j66
j66:
    CONST_INT 11
    PUSH
    GET_LOCAL 4
    JUMP_IF_LT t67
    CONST_INT 0
    JUMP q68
t67:
    CONST_INT 1
q68:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j69
j69:
    CONST_INT 10
    PUSH
    GET_LOCAL 4
    JUMP_IF_GT t70
    CONST_INT 0
    JUMP q71
t70:
    CONST_INT 1
q71:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j72
j72:
    CONST_INT 9
    PUSH
    GET_LOCAL 4
    JUMP_IF_GT t73
    CONST_INT 0
    JUMP q74
t73:
    CONST_INT 1
q74:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j75
j75:
    CONST_INT 11
    PUSH
    GET_LOCAL 4
    JUMP_IF_GT t76
    CONST_INT 0
    JUMP q77
t76:
    CONST_INT 1
q77:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j78
j78:
    CONST_INT 10
    PUSH
    GET_LOCAL 4
    JUMP_IF_LE t79
    CONST_INT 0
    JUMP q80
t79:
    CONST_INT 1
q80:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j81
j81:
    CONST_INT 9
    PUSH
    GET_LOCAL 4
    JUMP_IF_LE t82
    CONST_INT 0
    JUMP q83
t82:
    CONST_INT 1
q83:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j84
j84:
    CONST_INT 11
    PUSH
    GET_LOCAL 4
    JUMP_IF_LE t85
    CONST_INT 0
    JUMP q86
t85:
    CONST_INT 1
q86:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j87
j87:
    CONST_INT 10
    PUSH
    GET_LOCAL 4
    JUMP_IF_GE t88
    CONST_INT 0
    JUMP q89
t88:
    CONST_INT 1
q89:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j90
j90:
    CONST_INT 9
    PUSH
    GET_LOCAL 4
    JUMP_IF_GE t91
    CONST_INT 0
    JUMP q92
t91:
    CONST_INT 1
q92:
    PUSH
    GLOBAL_GET 21
    CALL
    PUSH_MARK
    JUMP j93
j93:
    CONST_INT 11
    PUSH
    GET_LOCAL 4
    JUMP_IF_GE t94
    CONST_INT 0
    JUMP q95
t94:
    CONST_INT 1
q95:
    PUSH
    GLOBAL_GET 21
    CALL
    CONST_ATOM_0
    RETURN

show:                    ; 0: an integer, printed with its line end
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM format_int
    PUSH
    GLOBAL_GET 23
    CALL
    RETURN

print:                   ; 0: a string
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
