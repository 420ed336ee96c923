; gc_reuse: the end-to-end case gc/reuse at three times its size for the
; figures. 49152 rounds allocate about 9 GB (a list of 1024 cells with
; vectors of 1 to 8 fields as heads and a vector of 256 + 8 slot fields
; kept in rings of 64 slots, and 16 vectors of 256 to 4351 fields dropped
; at once: about 46000 words a round) around 589762 words of live data.
; Prints the live words, counted from the structures, and the heap size in
; words (gc_stat field 5); bench/gc_figures runs it with the space overhead
; of 30.
.globals 46
.global 30 "live data: %d words\n"
.global 31 "heap: %d words\n"
.global 40 49152
; 19: stdout, 20: print, 21: show, 22: build, 23: rounds, 24: garbage,
; 25: list_words, 26: ring_words, 27: the ring of lists, 28: the ring of
; vectors, 29: the number of rounds

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE build
    GLOBAL_SET 22
    MAKE_CLOSURE rounds
    GLOBAL_SET 23
    MAKE_CLOSURE garbage
    GLOBAL_SET 24
    MAKE_CLOSURE list_words
    GLOBAL_SET 25
    MAKE_CLOSURE ring_words
    GLOBAL_SET 26
    CONST_ATOM_0
    PUSH
    CONST_INT 64
    MAKE_VECTOR
    GLOBAL_SET 27
    CONST_ATOM_0
    PUSH
    CONST_INT 64
    MAKE_VECTOR
    GLOBAL_SET 28
    GLOBAL_GET 40
    GLOBAL_SET 29

    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 23  ; rounds 0
    PUSH_MARK
    CONST_INT 130        ; the two rings
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 26  ; ring_words 0 130
    BIND_LOCAL           ; 0: live words
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_stat
    GET_FIELD 5
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

; rounds r = if r < rounds then (slot = r land 63;
;   lists.(slot) <- build 1024 []; vectors.(slot) <- a vector of 256 + 8
;   slot fields; garbage 16 r; rounds (r + 1))
rounds:                  ; 0: r
    GLOBAL_GET 29
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ rounds_done
    CONST_INT 63
    PUSH
    GET_LOCAL_0
    AND_INT
    BIND_LOCAL           ; 0: slot, 1: r
    PUSH_MARK
    CONST_ATOM_0
    PUSH
    CONST_INT 1024
    PUSH_CALL_GLOBAL 22
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 27
    VECTOR_SET           ; lists.(slot) <- build 1024 []
    GET_LOCAL_1
    PUSH
    CONST_INT 8
    PUSH
    GET_LOCAL_0
    MUL_INT
    PUSH
    CONST_INT 256
    ADD_INT
    MAKE_VECTOR          ; 256 + 8 slot fields holding r
    PUSH
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 28
    VECTOR_SET           ; vectors.(slot) <- it
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    CONST_INT 16
    PUSH_CALL_GLOBAL 24  ; garbage 16 r
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 23
rounds_done:
    CONST_ATOM_0
    RETURN

; build n acc = if n = 0 then acc
;   else build (n - 1) (make_vector ((n land 7) + 1) n :: acc)
build:                   ; 0: n
    TAKE_ARG             ; 0: acc, 1: n
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ build_done
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PUSH
    CONST_INT 7
    PUSH
    GET_LOCAL_1
    AND_INT
    INC_INT
    MAKE_VECTOR
    MAKE_BLOCK_2 1
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 22
build_done:
    GET_LOCAL_0
    RETURN

; garbage k r = if k > 0 then (make_vector (256 + ((16 r + k) * 997 land
;   4095)) k, dropped; garbage (k - 1) r). 997 is odd, so the sizes run
;   through every residue modulo 4096.
garbage:                 ; 0: k
    TAKE_ARG             ; 0: r, 1: k
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ garbage_done
    GET_LOCAL_1
    PUSH
    CONST_INT 4095
    PUSH
    CONST_INT 997
    PUSH
    GET_LOCAL_1
    PUSH
    CONST_INT 16
    PUSH
    GET_LOCAL_0
    MUL_INT
    ADD_INT
    MUL_INT
    AND_INT
    PUSH
    CONST_INT 256
    ADD_INT
    MAKE_VECTOR
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 24
garbage_done:
    CONST_ATOM_0
    RETURN

; list_words l acc: acc plus the words of the cells of l and of their heads
list_words:              ; 0: l
    TAKE_ARG             ; 0: acc, 1: l
    GET_LOCAL_1
    JUMP_IF_NOT_TAG 1 list_words_done
    GET_LOCAL_1
    GET_FIELD_0
    VECTOR_LENGTH
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    CONST_INT 4          ; the cell's 3 words and the head's header
    ADD_INT
    PUSH
    GET_LOCAL_1
    GET_FIELD_1
    PUSH_TAIL_CALL_GLOBAL 25
list_words_done:
    GET_LOCAL_0
    RETURN

; ring_words i acc: acc plus the words of slots i .. 63 of both rings
ring_words:              ; 0: i
    TAKE_ARG             ; 0: acc, 1: i
    CONST_INT 64
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ ring_words_done
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 27
    VECTOR_GET
    PUSH_CALL_GLOBAL 25  ; list_words lists.(i) 0
    PUSH
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 28
    VECTOR_GET
    VECTOR_LENGTH
    INC_INT
    ADD_INT
    PUSH
    GET_LOCAL_0
    ADD_INT
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH_TAIL_CALL_GLOBAL 26
ring_words_done:
    GET_LOCAL_0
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
