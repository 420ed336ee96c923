; Memory is reused: the program allocates about 3 GB while it keeps 2.4 MB
; live, and the major heap stays within 3 times its live data (the space
; overhead is 30, .env).
;
; Live: a ring of 64 lists of 1024 cells, whose heads are vectors of 1 to 8
; fields (built young, promoted, and dropped in the major heap when the slot
; is reused 64 rounds later), and a ring of 64 vectors of 256 + 8 * slot
; fields (allocated in the major heap). Each round also allocates 16 vectors
; of 256 to 4351 fields in the major heap that die at once, so most of the
; allocation goes through the free list in blocks of mixed sizes.
;
; Live words at the end, from the structures themselves: a list is 1024
; cells of 3 words and 1024 vectors of (n land 7) + 1 fields for n = 1 ..
; 1024, that is 128 vectors of each size 1 .. 8 with their headers:
; 3072 + 128 * (2 + 3 + ... + 9) = 8704 words; 64 lists, 557056. The
; vectors of the second ring: sum over s = 0 .. 63 of 257 + 8 s = 32576.
; The two rings: 2 * 65. Total 589762 words. A round allocates a list, a
; vector of the second ring and 16 vectors of 2304.5 words on average:
; about 46000 words, 184 kB; 16384 rounds make 3 GB.
;
; Bound: with overhead p, a marking slice does 3(100 - p)/p words of work
; per word allocated (7 for p = 30) and a sweeping slice 300/p (10), so a
; cycle lasts L/7 + H/10 words of allocation for live data L and heap H.
; What is allocated during one cycle is freed at the end of the next, so
; H is about L + 2 (L/7 + H/10), H = 1.6 L, before fragmentation and the
; 64 k-word granularity of the chunks; 3 L leaves room for both. A heap
; that is not reused grows to the whole 3 GB and ends in out of memory.
;
; The heap checker (the suite's second run) walks the whole heap after every
; collection; under it the program runs 128 rounds instead of 16384, which
; still reuses every slot of the rings.
.globals 46
.global 30 "live data: %d words\n"
.global 31 "heap within 3 times the live data: yes\n"
.global 32 "heap within 3 times the live data: no, %d words\n"
.global 40 16384
.global 41 128
.global 42 "VESK_HEAP_CHECK"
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

    ; The number of rounds: 128 when VESK_HEAP_CHECK starts with 1.
    GLOBAL_GET 40
    GLOBAL_SET 29
    PUSH_HANDLER unset
    GLOBAL_GET 42
    PRIM sys_getenv
    POP_HANDLER
    BIND_LOCAL           ; 0: its value
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    STRING_GET
    PUSH
    CONST_INT '1'
    JUMP_IF_NE unset
    GLOBAL_GET 41
    GLOBAL_SET 29
unset:                   ; 0: the value, or the exception
    UNBIND_LOCAL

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

    ; Heap size (gc_stat field 5) against 3 times the live words.
    CONST_INT 3
    PUSH
    GET_LOCAL_0
    MUL_INT
    PUSH
    CONST_ATOM_0
    PRIM gc_stat
    GET_FIELD 5
    JUMP_IF_GT too_big
    PUSH_MARK
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 20
    JUMP done
too_big:
    PUSH_MARK
    CONST_ATOM_0
    PRIM gc_stat
    GET_FIELD 5
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21
done:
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
