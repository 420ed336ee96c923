; strings 1000000: x := (1021 x + 12345) mod 2^20 from x = 42; each round
; builds s = the digits of x mod 100, t = s ^ "/" ^ s (two concatenations),
; slices u = t without its first byte, and compares u with the previous
; round's u; prints how many were less than it, how many equal, and the
; total length of the u's.
.globals 32
.global 19 "%d"
.global 25 "/"
.global 26 ""
.global 27 1048576
.global 28 1000000
.global 29 "%d "
.global 30 "%d\n"
.global 31 100
; 20: stdout, 21: concat, 22: sub, 23: loop, 24: print_int

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE concat
    GLOBAL_SET 21
    MAKE_CLOSURE sub
    GLOBAL_SET 22
    MAKE_CLOSURE loop
    GLOBAL_SET 23
    MAKE_CLOSURE print_int
    GLOBAL_SET 24
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 26
    PUSH
    CONST_INT 42
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 23  ; loop n 42 "" 0 0 0
    GLOBAL_GET 20
    PRIM flush
    HALT

; loop k x prev less same total
loop:                    ; 0: k
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: total, 1: same, 2: less, 3: prev, 4: x, 5: k
    CONST_INT 0
    PUSH
    GET_LOCAL 5
    JUMP_IF_EQ loop_done
    GLOBAL_GET 27
    PUSH
    CONST_INT 12345
    PUSH
    CONST_INT 1021
    PUSH
    GET_LOCAL 4
    MUL_INT
    ADD_INT
    MOD_INT
    BIND_LOCAL           ; 0: x', 1: total, 2: same, 3: less, 4: prev, 5: x, 6: k
    GLOBAL_GET 31
    PUSH
    GET_LOCAL_0
    MOD_INT
    PUSH
    GLOBAL_GET 19
    PRIM format_int
    BIND_LOCAL           ; 0: s, 1: x', 2: total, 3: same, 4: less, 5: prev, 6: x, 7: k
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    PUSH_MARK
    GLOBAL_GET 25
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 21  ; concat s "/"
    PUSH_CALL_GLOBAL 21  ; concat that s
    BIND_LOCAL           ; 0: t, 1: s, 2: x', 3: total, 4: same, 5: less, 6: prev, 7: x, 8: k
    PUSH_MARK
    GET_LOCAL_0
    STRING_LENGTH
    DEC_INT
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 22  ; sub t 1 (length t - 1)
    BIND_LOCAL           ; 0: u, 1: t, 2: s, 3: x', 4: total, 5: same, 6: less, 7: prev, 8: x, 9: k
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    GET_LOCAL 4
    ADD_INT
    PUSH                 ; total + length u
    GET_LOCAL 7
    PUSH
    GET_LOCAL_0
    EQ_STRING
    JUMP_IF_FALSE not_same
    GET_LOCAL 5
    INC_INT
    JUMP same_done
not_same:
    GET_LOCAL 5
same_done:
    PUSH                 ; same, one more if u = prev
    GET_LOCAL 7
    PUSH
    GET_LOCAL_0
    LT_STRING
    JUMP_IF_FALSE not_less
    GET_LOCAL 6
    INC_INT
    JUMP less_done
not_less:
    GET_LOCAL 6
less_done:
    PUSH                 ; less, one more if u < prev
    GET_LOCAL_0
    PUSH                 ; u, the next round's prev
    GET_LOCAL_3
    PUSH                 ; x'
    GET_LOCAL 9
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 23
loop_done:
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 24  ; print_int "%d " less
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 24  ; print_int "%d " same
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 24  ; print_int "%d\n" total
    CONST_ATOM_0
    RETURN

; concat a b: a new string, a then b
concat:                  ; 0: a
    TAKE_ARG             ; 0: b, 1: a
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    GET_LOCAL_1
    STRING_LENGTH
    ADD_INT
    PRIM create_string
    BIND_LOCAL           ; 0: r, 1: b, 2: a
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
    PRIM blit_string     ; blit a 0 r 0 (length a)
    GET_LOCAL_1
    STRING_LENGTH
    PUSH
    GET_LOCAL_2
    STRING_LENGTH
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    PRIM blit_string     ; blit b 0 r (length a) (length b)
    GET_LOCAL_0
    RETURN

; sub s start len: a new string, len bytes of s from start
sub:                     ; 0: s
    TAKE_ARG
    TAKE_ARG             ; 0: len, 1: start, 2: s
    GET_LOCAL_0
    PRIM create_string
    BIND_LOCAL           ; 0: r, 1: len, 2: start, 3: s
    GET_LOCAL_1
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL_3
    PRIM blit_string     ; blit s start r 0 len
    GET_LOCAL_0
    RETURN

; print_int fmt n: n formatted by fmt on stdout
print_int:               ; 0: fmt
    TAKE_ARG             ; 0: n, 1: fmt
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    BIND_LOCAL           ; 0: the text
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    RETURN
