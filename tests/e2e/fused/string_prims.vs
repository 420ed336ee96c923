; create_string, blit_string and format_int run without calling out when
; they can; they must give what the primitives give.
; - blit_string copies a range inside both strings here, of every length
;   class (0, under 4, under 8, up to 16, longer), one ending at the
;   destination's end, and two ranges of one string that overlap in either
;   direction (as a memory move: every byte read before any is written);
;   a range past either string's end, or a negative start or length, goes
;   to the primitive, which raises Invalid_argument "blit_string" and
;   copies nothing. Each destination is 24 dots, printed between bars.
; - create_string gives strings of the asked length, here up to 1023
;   bytes, the longest the minor heap holds, and by the primitive beyond
;   (1024, in the major heap); a negative length raises Out_of_memory
;   (atom 0) there.
;   format_int writes "%d" here when its string fits the minor heap: the
;   sign and every digit, at both ends of the integer range; other formats
;   (%3d) go to the primitive.
; - 16,000 strings made in a loop fill the minor heap many times, so that
;   the primitive collects in between; a string made before them and kept
;   in a local survives with its bytes.
.globals 40
.global 23 "%d\n"
.global 24 "abcdefghijklmnopqrstuvwxyz"
.global 25 "|"
.global 26 "|\n"
.global 27 "refused: %d "
.global 28 "\n"
.global 29 "length %d\n"
.global 30 "kept string compared with xxxxx: %d\n"
.global 31 "xxxxx"
.global 32 "0123456789ABCDEFGHIJ"
.global 35 "%d"
.global 36 "%3d"
.global 37 1073741823
.global 38 -1073741824
; 19: stdout, 20: print, 21: show, 22: try_blit, 33: dots, 34: try_create,
; 39: show_formatted

main:
    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE try_blit
    GLOBAL_SET 22
    MAKE_CLOSURE dots
    GLOBAL_SET 33
    MAKE_CLOSURE try_create
    GLOBAL_SET 34
    MAKE_CLOSURE show_formatted
    GLOBAL_SET 39

    ; try_blit src src_start (dots ()) dst_start len
    PUSH_MARK
    CONST_INT 0          ; len 0 at the very end: |....|
    PUSH
    CONST_INT 24
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 26
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 3          ; abc at 0
    PUSH
    CONST_INT 0
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 5          ; cdefg at 1
    PUSH
    CONST_INT 1
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 12         ; a..l at 12, ending at the end
    PUSH
    CONST_INT 12
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 20         ; g..z at 4
    PUSH
    CONST_INT 4
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 6
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 12         ; 13 .. 24: one byte too many
    PUSH
    CONST_INT 13
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 12         ; 15 .. 26 of a string of 26: one byte too many
    PUSH
    CONST_INT 0
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 15
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 2          ; a negative start
    PUSH
    CONST_INT 0
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT -1
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT -1         ; a negative length
    PUSH
    CONST_INT 0
    PUSH
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 22

    ; one string, 0123456789ABCDEFGHIJ and its dots, overlapping ranges
    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 33
    BIND_LOCAL           ; 0: d
    CONST_INT 20
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 32
    PRIM blit_string     ; d = 0123456789ABCDEFGHIJ....
    PUSH_MARK
    CONST_INT 10         ; 0..9 moved up 3: 0120123456789DEFGHIJ....
    PUSH
    CONST_INT 3
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 22
    PUSH_MARK
    CONST_INT 10         ; 4..13 moved down 4: 123456789D789DEFGHIJ....
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 22
    UNBIND_LOCAL

    PUSH_MARK
    CONST_INT 0
    PUSH_CALL_GLOBAL 34
    PUSH_MARK
    CONST_INT 3
    PUSH_CALL_GLOBAL 34
    PUSH_MARK
    CONST_INT 4
    PUSH_CALL_GLOBAL 34
    PUSH_MARK
    CONST_INT 1023
    PUSH_CALL_GLOBAL 34
    PUSH_MARK
    CONST_INT 1024
    PUSH_CALL_GLOBAL 34
    PUSH_MARK
    CONST_INT -1
    PUSH_CALL_GLOBAL 34

    ; show_formatted format n
    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    CONST_INT 7
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    CONST_INT -5
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    CONST_INT 99
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    CONST_INT -100
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    CONST_INT 12345
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    GLOBAL_GET 37
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    GLOBAL_GET 38
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 39
    PUSH_MARK
    CONST_INT 7
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 39

    ; kept = xxxxx, then 16,000 strings of 40 bytes
    CONST_INT 5
    PRIM create_string
    BIND_LOCAL           ; 0: kept
    CONST_INT 120        ; x
    PUSH
    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PRIM fill_string
    CONST_INT 16000
    BIND_LOCAL           ; 0: count, 1: kept
churn:
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ churn_done
    CONST_INT 40
    PRIM create_string
    GET_LOCAL_0
    DEC_INT
    UNBIND_LOCAL
    BIND_LOCAL
    POLL
    JUMP churn
churn_done:
    UNBIND_LOCAL
    GLOBAL_GET 31
    PUSH
    GET_LOCAL_0
    PRIM compare_strings
    PUSH_MARK
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21  ; 0

    GLOBAL_GET 19
    PRIM flush
    HALT

; try_blit src src_start dst dst_start len: blit_string under a handler,
; then the destination between bars, or what it raised.
try_blit:                ; 0: src
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG
    TAKE_ARG             ; 0: len, 1: dst_start, 2: dst, 3: src_start, 4: src
    PUSH_HANDLER blit_refused
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_2
    PUSH
    GET_LOCAL_3
    PUSH
    GET_LOCAL 4
    PRIM blit_string
    POP_HANDLER
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 26
    PUSH_TAIL_CALL_GLOBAL 20
blit_refused:            ; 0: the exception, 1: len, 2: dst_start, 3: dst
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_3
    PUSH_CALL_GLOBAL 20  ; the dots, untouched
    GLOBAL_GET 26
    PUSH_TAIL_CALL_GLOBAL 20

; dots (): a fresh string of 24 dots
dots:
    CONST_INT 24
    PRIM create_string
    BIND_LOCAL
    CONST_INT 46
    PUSH
    CONST_INT 24
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PRIM fill_string
    GET_LOCAL_0
    RETURN

; try_create n: the length of create_string n, or what it raised
try_create:              ; 0: n
    PUSH_HANDLER create_refused
    GET_LOCAL_0
    PRIM create_string
    STRING_LENGTH
    POP_HANDLER
    PUSH_MARK
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21
    RETURN
create_refused:          ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 28
    PUSH_TAIL_CALL_GLOBAL 20

; show_formatted format n: format_int format n between bars
show_formatted:          ; 0: format
    TAKE_ARG             ; 0: n, 1: format
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 26
    PUSH_TAIL_CALL_GLOBAL 20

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

show:                    ; 0: format, then n
    TAKE_ARG             ; 0: n, 1: format
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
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
    RETURN
