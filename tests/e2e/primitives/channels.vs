; Channels over files in the current directory (sys_open, open_descriptor):
; output_char, output_int (4 bytes, most significant first), output,
; pos_out, seek_out back inside the buffer (the byte is overwritten and the
; bytes up to the high-water mark are still sent), flush, channel_size,
; close_out, an output of 5000 bytes; then input_char, input_int (bit 31 of
; the word is lost), input (a short count when the buffer holds less),
; seek_in, pos_in, input_scan_line (a line with its line feed; minus the
; bytes of a last line without one; 0 at the end; -4096 for a line longer
; than the buffer), the end of file (input_char and input_int raise atom 4,
; input returns 0), and a channel opened on a descriptor that is not at the
; start of its file. The file "data": a X FF FF FF 00 00 00 01 world, 5000
; bytes z, "ab\n", "last".
.globals 200
.global 22 "channel_descriptor gives the descriptor: %d, "
.global 23 "pos_out of a fresh channel: %d, "
.global 24 "after output_char: %d, "
.global 25 "channel_size before flush: %d\n"
.global 26 "after output_int -1, output_int 1, output \"world\": pos_out %d, "
.global 27 "seek_out 1, output_char X: pos_out %d, "
.global 28 "flushed: channel_size %d\n"
.global 29 "reading: channel_size %d; "
.global 30 "\n  seek_in 0 (in the buffer), input_char %d, "
.global 31 "input_char %d, "
.global 32 "input_int %d, "
.global 33 "input_int %d, "
.global 34 "pos_in %d\n"
.global 35 "  input 4 bytes: %d, "
.global 36 ", pos_in %d, "
.global 37 "seek_in 4086, input 100: %d\n"
.global 38 "  seek_in 14, input_scan_line: %d, "
.global 39 "seek_in 5014, input_scan_line: %d, "
.global 40 "pos_in %d, "
.global 41 "input %d: "
.global 42 "bytes %d "
.global 43 "%d "
.global 44 "%d;\n"
.global 45 "  input_scan_line: %d, "
.global 46 "input %d, "
.global 47 "input_scan_line at the end: %d, "
.global 48 "input at the end: %d, "
.global 49 "channel_size with 2 bytes in the buffer: %d, "
.global 50 "after close_out: %d\n"
.global 51 "a second channel on the descriptor: pos_in %d, "
.global 52 "input_char %d (byte 4096 of the file)\n"
.global 53 " %02x"
.global 54 "end of file, atom 4: %d"
.global 150 block 1 (atom 1, block 1 (atom 4, block 1 (atom 5, atom 0)))
.global 151 atom 0
.global 152 "data"
.global 153 "hello world"
.global 154 "ab\nlast"
.global 155 "the first 14 bytes:"
.global 156 5014
.global 157 "\n"
.global 158 "short"
.global 159 "ab"
.global 160 "size"
.global 161 "abc"
.global 162 "de"
; 19: stdout, 20: print, 21: show, 80, 81: the output channel and its
; descriptor, 82, 83: the input channel and its descriptor, 84 .. 87: strings
; and another channel, 90: hexdump, 91: try_char, 92: try_int

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE hexdump
    GLOBAL_SET 90
    MAKE_CLOSURE try_char
    GLOBAL_SET 91
    MAKE_CLOSURE try_int
    GLOBAL_SET 92

    CONST_INT 420
    PUSH
    GLOBAL_GET 150
    PUSH
    GLOBAL_GET 152
    PRIM sys_open
    GLOBAL_SET 81
    GLOBAL_GET 81
    PRIM open_descriptor
    GLOBAL_SET 80

    PUSH_MARK
    GLOBAL_GET 81
    PUSH
    GLOBAL_GET 80
    PRIM channel_descriptor
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 80
    PRIM pos_out
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    CONST_INT 97
    PUSH
    GLOBAL_GET 80
    PRIM output_char

    PUSH_MARK
    GLOBAL_GET 80
    PRIM pos_out
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 80
    PRIM channel_size
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    CONST_INT -1
    PUSH
    GLOBAL_GET 80
    PRIM output_int
    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    PRIM output_int
    CONST_INT 5
    PUSH
    CONST_INT 6
    PUSH
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 80
    PRIM output

    PUSH_MARK
    GLOBAL_GET 80
    PRIM pos_out
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    CONST_INT 1
    PUSH
    GLOBAL_GET 80
    PRIM seek_out
    CONST_INT 88
    PUSH
    GLOBAL_GET 80
    PRIM output_char

    PUSH_MARK
    GLOBAL_GET 80
    PRIM pos_out
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 80
    PRIM flush

    PUSH_MARK
    GLOBAL_GET 80
    PRIM channel_size
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    CONST_INT 5000
    PRIM create_string
    GLOBAL_SET 84
    CONST_INT 122
    PUSH
    CONST_INT 5000
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 84
    PRIM fill_string
    GLOBAL_GET 84
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 84
    PUSH
    GLOBAL_GET 80
    PRIM output
    CONST_INT 7
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 154
    PUSH
    GLOBAL_GET 80
    PRIM output
    GLOBAL_GET 80
    PRIM close_out

    CONST_INT 420
    PUSH
    GLOBAL_GET 151
    PUSH
    GLOBAL_GET 152
    PRIM sys_open
    GLOBAL_SET 83
    GLOBAL_GET 83
    PRIM open_descriptor
    GLOBAL_SET 82

    PUSH_MARK
    GLOBAL_GET 82
    PRIM channel_size
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 155
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 82
    PUSH
    CONST_INT 14
    PUSH_CALL_GLOBAL 90
    CONST_INT 0
    PUSH
    GLOBAL_GET 82
    PRIM seek_in

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_char
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_char
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_int
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_int
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM pos_in
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21

    CONST_INT 4
    PRIM create_string
    GLOBAL_SET 85

    PUSH_MARK
    CONST_INT 4
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 85
    PUSH
    GLOBAL_GET 82
    PRIM input
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 85
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 82
    PRIM pos_in
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    CONST_INT 4086
    PUSH
    GLOBAL_GET 82
    PRIM seek_in

    CONST_INT 100
    PRIM create_string
    GLOBAL_SET 86

    PUSH_MARK
    CONST_INT 100
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PUSH
    GLOBAL_GET 82
    PRIM input
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    CONST_INT 14
    PUSH
    GLOBAL_GET 82
    PRIM seek_in

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_scan_line
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 156
    PUSH
    GLOBAL_GET 82
    PRIM seek_in

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_scan_line
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM pos_in
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PUSH
    GLOBAL_GET 82
    PRIM input
    PUSH
    GLOBAL_GET 41
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    STRING_GET
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 1
    PUSH
    GLOBAL_GET 86
    STRING_GET
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 2
    PUSH
    GLOBAL_GET 86
    STRING_GET
    PUSH
    GLOBAL_GET 44
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_scan_line
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 10
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PUSH
    GLOBAL_GET 82
    PRIM input
    PUSH
    GLOBAL_GET 46
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PRIM input_scan_line
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 10
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 86
    PUSH
    GLOBAL_GET 82
    PRIM input
    PUSH
    GLOBAL_GET 48
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 91
    PUSH_MARK
    GLOBAL_GET 157
    PUSH_CALL_GLOBAL 20

    GLOBAL_GET 82
    PRIM close_in

    CONST_INT 420
    PUSH
    GLOBAL_GET 150
    PUSH
    GLOBAL_GET 158
    PRIM sys_open
    GLOBAL_SET 81
    GLOBAL_GET 81
    PRIM open_descriptor
    GLOBAL_SET 80

    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 159
    PUSH
    GLOBAL_GET 80
    PRIM output
    GLOBAL_GET 80
    PRIM close_out

    CONST_INT 420
    PUSH
    GLOBAL_GET 151
    PUSH
    GLOBAL_GET 158
    PRIM sys_open
    GLOBAL_SET 83
    GLOBAL_GET 83
    PRIM open_descriptor
    GLOBAL_SET 82

    PUSH_MARK
    GLOBAL_GET 82
    PUSH_CALL_GLOBAL 92
    PUSH_MARK
    GLOBAL_GET 157
    PUSH_CALL_GLOBAL 20
    GLOBAL_GET 82
    PRIM close_in

    CONST_INT 420
    PUSH
    GLOBAL_GET 150
    PUSH
    GLOBAL_GET 160
    PRIM sys_open
    GLOBAL_SET 81
    GLOBAL_GET 81
    PRIM open_descriptor
    GLOBAL_SET 80

    CONST_INT 3
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 161
    PUSH
    GLOBAL_GET 80
    PRIM output
    GLOBAL_GET 80
    PRIM flush
    CONST_INT 2
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 162
    PUSH
    GLOBAL_GET 80
    PRIM output

    PUSH_MARK
    GLOBAL_GET 80
    PRIM channel_size
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 80
    PRIM close_out

    CONST_INT 420
    PUSH
    GLOBAL_GET 151
    PUSH
    GLOBAL_GET 160
    PRIM sys_open
    GLOBAL_SET 83
    GLOBAL_GET 83
    PRIM open_descriptor
    GLOBAL_SET 82

    PUSH_MARK
    GLOBAL_GET 82
    PRIM channel_size
    PUSH
    GLOBAL_GET 50
    PUSH_CALL_GLOBAL 21

    CONST_INT 420
    PUSH
    GLOBAL_GET 151
    PUSH
    GLOBAL_GET 152
    PRIM sys_open
    GLOBAL_SET 83
    GLOBAL_GET 83
    PRIM open_descriptor
    GLOBAL_SET 82

    GLOBAL_GET 82
    PRIM input_char
    GLOBAL_GET 83
    PRIM open_descriptor
    GLOBAL_SET 87

    PUSH_MARK
    GLOBAL_GET 87
    PRIM pos_in
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 87
    PRIM input_char
    PUSH
    GLOBAL_GET 52
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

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

; hexdump n ch: prints the next n bytes of ch in hexadecimal.
hexdump:                 ; 0: n
    TAKE_ARG             ; 0: ch, 1: n
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    JUMP_IF_EQ hexdump_done
    PUSH_MARK
    GET_LOCAL_0
    PRIM input_char
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    DEC_INT
    PUSH_TAIL_CALL_GLOBAL 90
hexdump_done:
    RETURN

; try_char ch, try_int ch: input_char or input_int, or what the end of file
; raised.
try_char:                ; 0: ch
    PUSH_HANDLER at_end
    GET_LOCAL_0
    PRIM input_char
    POP_HANDLER
    JUMP at_end_report
try_int:
    PUSH_HANDLER at_end
    GET_LOCAL_0
    PRIM input_int
    POP_HANDLER
at_end_report:           ; a value: not the end, the report below shows 0
    BIND_LOCAL
at_end:                  ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_4
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 54
    PUSH_CALL_GLOBAL 21
    RETURN
