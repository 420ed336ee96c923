; sort 400000: fill an array with x := (1021 x + 12345) mod 2^20 from x = 42,
; sort it with a top-down merge sort (with a temporary array) that calls the
; polymorphic compare primitive for every comparison, and print whether it
; is sorted and its first, middle and last elements.
.globals 38
.global 19 "%d"
.global 21 400000        ; n
.global 28 1048576       ; 2^20
.global 32 "true"
.global 33 "false"
.global 34 " "
.global 35 200000        ; n / 2
.global 36 399999        ; n - 1
.global 37 "\n"
; 20: stdout, 22: the array, 23: the temporary array, 24: merge, 25: msort,
; 26: copy, 27: fill, 29: sorted, 30: print_string, 31: print_int

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 20
    MAKE_CLOSURE merge
    GLOBAL_SET 24
    MAKE_CLOSURE msort
    GLOBAL_SET 25
    MAKE_CLOSURE copy
    GLOBAL_SET 26
    MAKE_CLOSURE fill
    GLOBAL_SET 27
    MAKE_CLOSURE sorted
    GLOBAL_SET 29
    MAKE_CLOSURE print_string
    GLOBAL_SET 30
    MAKE_CLOSURE print_int
    GLOBAL_SET 31
    CONST_INT 0
    PUSH
    GLOBAL_GET 21
    MAKE_VECTOR
    GLOBAL_SET 22
    CONST_INT 0
    PUSH
    GLOBAL_GET 21
    MAKE_VECTOR
    GLOBAL_SET 23
    PUSH_MARK
    CONST_INT 42
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 27  ; fill 0 42
    PUSH_MARK
    GLOBAL_GET 21
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 25  ; msort 0 n
    PUSH_MARK
    CONST_INT 1
    PUSH_CALL_GLOBAL 29  ; sorted 1
    JUMP_IF_FALSE unsorted
    GLOBAL_GET 32
    JUMP verdict
unsorted:
    GLOBAL_GET 33
verdict:
    PUSH_MARK
    PUSH_CALL_GLOBAL 30
    PUSH_MARK
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 30
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 30
    PUSH_MARK
    GLOBAL_GET 35
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 30
    PUSH_MARK
    GLOBAL_GET 36
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH_CALL_GLOBAL 31
    PUSH_MARK
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 30
    GLOBAL_GET 20
    PRIM flush
    HALT

; fill i x = if i < n then (let x' = (1021 x + 12345) mod 2^20 in
;            a.(i) <- x'; fill (i+1) x')
fill:                    ; 0: i
    TAKE_ARG             ; 0: x, 1: i
    GLOBAL_GET 21
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE fill_done
    GLOBAL_GET 28
    PUSH
    CONST_INT 12345
    PUSH
    CONST_INT 1021
    PUSH
    GET_LOCAL_0
    MUL_INT
    ADD_INT
    MOD_INT
    BIND_LOCAL           ; 0: x', 1: x, 2: i
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    VECTOR_SET
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 27
fill_done:
    CONST_ATOM_0
    RETURN

; msort lo hi = if hi - lo >= 2 then (let mid = (lo + hi) / 2 in
;               msort lo mid; msort mid hi; merge lo mid lo mid hi; copy lo hi)
msort:                   ; 0: lo
    TAKE_ARG             ; 0: hi, 1: lo
    CONST_INT 2
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    SUB_INT
    JUMP_IF_LT msort_done
    CONST_INT 2
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    ADD_INT
    DIV_INT
    BIND_LOCAL           ; 0: mid, 1: hi, 2: lo
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 25  ; msort lo mid
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 25  ; msort mid hi
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL_0
    PUSH
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 24  ; merge lo mid lo mid hi
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 26  ; copy lo hi
    RETURN
msort_done:
    CONST_ATOM_0
    RETURN

; merge i j k mid hi: merges a.(i..mid) and a.(j..hi) into tmp from k
merge:                   ; 0: i
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: hi, 1: mid, 2: k, 3: j, 4: i
    GET_LOCAL_1
    PUSH
    GET_LOCAL 4
    JUMP_IF_GE left_done ; i >= mid
    GET_LOCAL_0
    PUSH
    GET_LOCAL_3
    JUMP_IF_GE take_left ; j >= hi
    CONST_INT 0
    PUSH
    GET_LOCAL_3
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH                 ; a.(j)
    GET_LOCAL 4
    PUSH
    GLOBAL_GET 22
    VECTOR_GET           ; a.(i)
    PRIM compare
    JUMP_IF_GT take_right
take_left:
    GET_LOCAL 4
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 23
    VECTOR_SET           ; tmp.(k) <- a.(i)
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    INC_INT
    PUSH
    GET_LOCAL_3
    PUSH
    GET_LOCAL 4
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 24
left_done:
    GET_LOCAL_0
    PUSH
    GET_LOCAL_3
    JUMP_IF_GE merge_done ; j >= hi
take_right:
    GET_LOCAL_3
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 23
    VECTOR_SET           ; tmp.(k) <- a.(j)
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    INC_INT
    PUSH
    GET_LOCAL_3
    INC_INT
    PUSH
    GET_LOCAL 4
    PUSH_TAIL_CALL_GLOBAL 24
merge_done:
    CONST_ATOM_0
    RETURN

; copy i hi = if i < hi then (a.(i) <- tmp.(i); copy (i+1) hi)
copy:                    ; 0: i
    TAKE_ARG             ; 0: hi, 1: i
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    JUMP_IF_GE copy_done
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 23
    VECTOR_GET
    PUSH
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 22
    VECTOR_SET
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 26
copy_done:
    CONST_ATOM_0
    RETURN

; sorted i = i >= n || (a.(i-1) <= a.(i) && sorted (i+1))
sorted:                  ; 0: i
    GLOBAL_GET 21
    PUSH
    GET_LOCAL_0
    JUMP_IF_GE sorted_yes
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 22
    VECTOR_GET
    PUSH                 ; a.(i)
    GET_LOCAL_0
    DEC_INT
    PUSH
    GLOBAL_GET 22
    VECTOR_GET           ; a.(i-1)
    JUMP_IF_GT sorted_no
    GET_LOCAL_0
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 29
sorted_yes:
    CONST_ATOM_1
    RETURN
sorted_no:
    CONST_ATOM_0
    RETURN

print_string:            ; 0: s
    GET_LOCAL_0
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 20
    PRIM output
    RETURN

print_int:               ; 0: n
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 19
    PRIM format_int
    PUSH_TAIL_CALL_GLOBAL 30
