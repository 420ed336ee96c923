; listrev 40000 100: 100 times build [1..40000] by consing, reverse it with
; a tail-recursive rev, sum it; total = (total + sum) mod 1000003.
.globals 27
.global 19 "%d\n"
.global 25 40000
.global 26 1000003
; 20: stdout, 21: build, 22: rev, 23: sum, 24: rounds

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE build
    GLOBAL_SET 21
    MAKE_CLOSURE rev
    GLOBAL_SET 22
    MAKE_CLOSURE sum
    GLOBAL_SET 23
    MAKE_CLOSURE rounds
    GLOBAL_SET 24
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 100
    PUSH_CALL_GLOBAL 24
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

; build i acc = if i = 0 then acc else build (i-1) (i :: acc)
build:                   ; 0: i
    TAKE_ARG             ; 0: acc, 1: i
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ build_done
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    MAKE_BLOCK_2 1       ; i :: acc
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 21
build_done:
    GET_LOCAL_0
    RETURN

; rev l acc = match l with [] -> acc | h :: t -> rev t (h :: acc)
rev:                     ; 0: l
    TAKE_ARG             ; 0: acc, 1: l
    GET_LOCAL_1
    JUMP_IF_NOT_TAG 1 rev_done
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_0
    MAKE_BLOCK_2 1
    PUSH
    GET_LOCAL_1
    GET_FIELD_1
    PUSH_TAIL_CALL_GLOBAL 22
rev_done:
    GET_LOCAL_0
    RETURN

; sum l acc = match l with [] -> acc | h :: t -> sum t (acc + h)
sum:                     ; 0: l
    TAKE_ARG             ; 0: acc, 1: l
    GET_LOCAL_1
    JUMP_IF_NOT_TAG 1 sum_done
    GET_LOCAL_1
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    GET_FIELD_1
    PUSH_TAIL_CALL_GLOBAL 23
sum_done:
    GET_LOCAL_0
    RETURN

; rounds k total = if k = 0 then total
;                  else let s = sum (rev (build 40000 []) []) 0
;                       in rounds (k-1) ((total + s) mod 1000003)
rounds:                  ; 0: k
    TAKE_ARG             ; 0: total, 1: k
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ rounds_done
    PUSH_MARK
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21  ; build 40000 []
    BIND_LOCAL           ; 0: l, 1: total, 2: k
    PUSH_MARK
    CONST_ATOM_0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 22  ; rev l []
    BIND_LOCAL           ; 0: r, 1: l, 2: total, 3: k
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 23  ; sum r 0
    BIND_LOCAL           ; 0: s, 1: r, 2: l, 3: total, 4: k
    GLOBAL_GET 26
    PUSH
    GET_LOCAL_0
    PUSH
    GET_LOCAL_3
    ADD_INT
    MOD_INT
    PUSH
    GET_LOCAL 4
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 24
rounds_done:
    GET_LOCAL_0
    RETURN
