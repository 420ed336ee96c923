; Marshalled values through files: extern_val and extern_compact_val, read
; back with intern_val (which takes both formats). A value with a float, a
; string, an atom, a shared block S and a cyclic list cell C, V = (1, ab,
; 2.5, atom 3, (-7, x), S, S, C), comes back structurally equal, as a new
; block, with its sharing and its cycle. The exact bytes of values whose
; image holds no header (whose colour bits the writer copies as they are)
; and of compact images. Images of other producers (32-bit big-endian,
; 64-bit little-endian) are read or refused field by field; bad magic
; numbers, truncated images, an empty file (the end of file, atom 4),
; images whose blocks or offsets leave the image, compact images with
; undefined codes or distances, closures and abstract blocks are refused
; with their messages.
.globals 200
.global 100 "s"
.global 102 ": "
.global 103 "w"
.global 104 "written"
.global 101 block 1 (atom 1, block 1 (atom 4, block 1 (atom 5, atom 0)))
.global 22 "extern_val, intern_val: fields 0-6 equal %d, "
.global 23 "a new block %d, "
.global 24 "sharing kept %d, "
.global 25 "cycle kept %d\n"
.global 26 "extern_compact_val, intern_val: fields 0-6 equal %d, "
.global 27 "sharing kept %d, "
.global 28 "cycle kept %d\n"
.global 29 " %d"
.global 30 " %d"
.global 31 ", field 0 = %d"
.global 32 ", length %d"
.global 33 ", size %d words"
.global 34 " %02x"
.global 35 "exception of tag %d"
.global 36 "read, tag %d"
.global 130 block 2 (-7, "x")
.global 131 2.5
.global 132 "ab"
.global 133 "v"
.global 134 "vc"
.global 135 block 1 (1, atom 0)
.global 136 block 0 (0, 63, 64, -1, 128, -32768, 32768)
.global 137 "hello"
.global 138 "i5"
.global 139 "5:"
.global 140 "\n"
.global 141 "nil"
.global 142 "[]:"
.global 143 "c1"
.global 144 "compact [1]:"
.global 145 "cints"
.global 146 "compact (0, 63, 64, -1, 128, -32768, 32768):"
.global 147 "chello"
.global 148 "compact hello:"
.global 149 "cshared"
.global 150 "compact (s, s):"
.global 151 "catom"
.global 152 "compact atom 20:"
.global 153 "be"
.global 154 "\x84\x95\xA6\xB9\x00\x00\x00\x08\x00\x00\x08\x00\x00\x00\x00\x10\x00\x00\x00\x1C\x00\x00\x08\xFE\x3F\xF8\x00\x00\x00\x00\x00\x00\x00\x00\x04\xFD\x61\x62\x00\x01"
.global 155 "big-endian 32-bit image of (1.5, ab): "
.global 156 ", field 0 = 1.5:"
.global 157 1.5
.global 158 ", field 1 = ab:"
.global 159 "m1"
.global 160 "\x84\x95\xA6\xBC\x00\x00\x00\x02\x00\x04\x00\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
.global 161 "64-bit image of (-1): "
.global 162 "big"
.global 163 "\x84\x95\xA6\xBC\x00\x00\x00\x02\x00\x04\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x02\x00\x00"
.global 164 "64-bit image of (2^40): "
.global 165 "s7"
.global 166 "\x84\x95\xA6\xBC\x00\x00\x00\x02\xFD\x04\x00\x00\x00\x00\x00\x00abcdefg\x00"
.global 167 "64-bit image of abcdefg: "
.global 168 "bad"
.global 169 "hello world!"
.global 170 "bad magic: "
.global 171 "cut"
.global 172 "\x84\x95\xA6\xBA\x00\x00\x00\x05\x00\x08\x00\x00"
.global 173 "cut short: "
.global 174 "empty"
.global 175 ""
.global 176 "an empty file: "
.global 177 "c3"
.global 178 "\x84\x95\xA6\xBD\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03"
.global 179 "compact code 03: "
.global 180 "over"
.global 181 "\x84\x95\xA6\xBA\x00\x00\x00\x02\x00\x14\x00\x00\x03\x00\x00\x00"
.global 182 "a header of 5 fields in an image of 2 words: "
.global 183 "far"
.global 184 "\x84\x95\xA6\xBA\x00\x00\x00\x03\x00\x08\x00\x00\x90\x01\x00\x00\x03\x00\x00\x00"
.global 185 "an offset beyond the image: "
.global 186 "c5"
.global 187 "\x84\x95\xA6\xBD\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00\x03\xA1\x04\x05\x80"
.global 188 "compact distance 5 with one block numbered: "
.global 189 "c7"
.global 190 "\x84\x95\xA6\xBD\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07"
.global 191 "compact code 07: "
.global 192 "extern_val of a closure deep inside: "
.global 193 "extern_val of a nat: "
.global 194 "extern_compact_val of a closure: "
.global 195 "extern_compact_val of a nat: "
; 19: stdout, 20: print, 21: show, 80: S, 81: C, 82: V, 83: V read back,
; 84: (s, s), 85: the last value read, 86: a record holding a closure,
; 87: a nat; 90: save, 91: save_compact, 92: load, 93: dump, 94: write_file,
; 95: try_load, 96: try_save

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE save
    GLOBAL_SET 90
    MAKE_CLOSURE save_compact
    GLOBAL_SET 91
    MAKE_CLOSURE load
    GLOBAL_SET 92
    MAKE_CLOSURE dump
    GLOBAL_SET 93
    MAKE_CLOSURE write_file
    GLOBAL_SET 94
    MAKE_CLOSURE try_load
    GLOBAL_SET 95
    MAKE_CLOSURE try_save
    GLOBAL_SET 96
    GLOBAL_GET 100
    PUSH
    PUSH
    MAKE_BLOCK_2 0       ; (s, s)
    GLOBAL_SET 84
    MAKE_CLOSURE load
    PUSH
    CONST_INT 1
    MAKE_BLOCK_2 0
    PUSH
    CONST_INT 2
    MAKE_BLOCK_2 0       ; (2, (1, closure))
    GLOBAL_SET 86
    CONST_INT 1
    PRIM create_nat
    GLOBAL_SET 87

    CONST_INT 42
    MAKE_BLOCK_1 0
    GLOBAL_SET 80
    CONST_INT 9
    PUSH
    CONST_INT 9
    MAKE_BLOCK_2 1
    GLOBAL_SET 81
    GLOBAL_GET 81
    PUSH
    GLOBAL_GET 81
    SET_FIELD_1
    GLOBAL_GET 81
    PUSH
    GLOBAL_GET 80
    PUSH
    GLOBAL_GET 80
    PUSH
    GLOBAL_GET 130
    PUSH
    CONST_ATOM_3
    PUSH
    GLOBAL_GET 131
    PUSH
    GLOBAL_GET 132
    PUSH
    CONST_INT 1
    MAKE_BLOCK 8 0
    GLOBAL_SET 82

    PUSH_MARK
    GLOBAL_GET 82
    PUSH
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 133
    PUSH_CALL_GLOBAL 92
    GLOBAL_SET 83

    PUSH_MARK
    GLOBAL_GET 82
    GET_FIELD 6
    PUSH
    GLOBAL_GET 82
    GET_FIELD 5
    PUSH
    GLOBAL_GET 82
    GET_FIELD 4
    PUSH
    GLOBAL_GET 82
    GET_FIELD_3
    PUSH
    GLOBAL_GET 82
    GET_FIELD_2
    PUSH
    GLOBAL_GET 82
    GET_FIELD_1
    PUSH
    GLOBAL_GET 82
    GET_FIELD_0
    MAKE_BLOCK 7 0
    PUSH
    GLOBAL_GET 83
    GET_FIELD 6
    PUSH
    GLOBAL_GET 83
    GET_FIELD 5
    PUSH
    GLOBAL_GET 83
    GET_FIELD 4
    PUSH
    GLOBAL_GET 83
    GET_FIELD_3
    PUSH
    GLOBAL_GET 83
    GET_FIELD_2
    PUSH
    GLOBAL_GET 83
    GET_FIELD_1
    PUSH
    GLOBAL_GET 83
    GET_FIELD_0
    MAKE_BLOCK 7 0
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PUSH
    GLOBAL_GET 83
    EQ
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 83
    GET_FIELD 5
    PUSH
    GLOBAL_GET 83
    GET_FIELD 6
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 83
    GET_FIELD 7
    PUSH
    GLOBAL_GET 83
    GET_FIELD 7
    GET_FIELD_1
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 82
    PUSH
    GLOBAL_GET 134
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 134
    PUSH_CALL_GLOBAL 92
    GLOBAL_SET 83

    PUSH_MARK
    GLOBAL_GET 82
    GET_FIELD 6
    PUSH
    GLOBAL_GET 82
    GET_FIELD 5
    PUSH
    GLOBAL_GET 82
    GET_FIELD 4
    PUSH
    GLOBAL_GET 82
    GET_FIELD_3
    PUSH
    GLOBAL_GET 82
    GET_FIELD_2
    PUSH
    GLOBAL_GET 82
    GET_FIELD_1
    PUSH
    GLOBAL_GET 82
    GET_FIELD_0
    MAKE_BLOCK 7 0
    PUSH
    GLOBAL_GET 83
    GET_FIELD 6
    PUSH
    GLOBAL_GET 83
    GET_FIELD 5
    PUSH
    GLOBAL_GET 83
    GET_FIELD 4
    PUSH
    GLOBAL_GET 83
    GET_FIELD_3
    PUSH
    GLOBAL_GET 83
    GET_FIELD_2
    PUSH
    GLOBAL_GET 83
    GET_FIELD_1
    PUSH
    GLOBAL_GET 83
    GET_FIELD_0
    MAKE_BLOCK 7 0
    PRIM equal
    TAG_OF
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 83
    GET_FIELD 5
    PUSH
    GLOBAL_GET 83
    GET_FIELD 6
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 83
    GET_FIELD 7
    PUSH
    GLOBAL_GET 83
    GET_FIELD 7
    GET_FIELD_1
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 5
    PUSH
    GLOBAL_GET 138
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 139
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 138
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 141
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 142
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 141
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 135
    PUSH
    GLOBAL_GET 143
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 144
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 143
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 136
    PUSH
    GLOBAL_GET 145
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 146
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 145
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 137
    PUSH
    GLOBAL_GET 147
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 148
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 147
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 84
    PUSH
    GLOBAL_GET 149
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 150
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 149
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_ATOM 20
    PUSH
    GLOBAL_GET 151
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 152
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 151
    PUSH_CALL_GLOBAL 93

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 154
    PUSH
    GLOBAL_GET 153
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 155
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 156
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 85
    GET_FIELD_0
    PUSH
    GLOBAL_GET 157
    EQ_FLOAT
    TAG_OF
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 158
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 85
    GET_FIELD_1
    PUSH
    GLOBAL_GET 132
    EQ_STRING
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 160
    PUSH
    GLOBAL_GET 159
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 159
    PUSH
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 85
    GET_FIELD_0
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 163
    PUSH
    GLOBAL_GET 162
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 162
    PUSH
    GLOBAL_GET 164
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 166
    PUSH
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 165
    PUSH
    GLOBAL_GET 167
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 85
    STRING_LENGTH
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 85
    VECTOR_LENGTH
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 169
    PUSH
    GLOBAL_GET 168
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 168
    PUSH
    GLOBAL_GET 170
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 172
    PUSH
    GLOBAL_GET 171
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 171
    PUSH
    GLOBAL_GET 173
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 175
    PUSH
    GLOBAL_GET 174
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 174
    PUSH
    GLOBAL_GET 176
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 178
    PUSH
    GLOBAL_GET 177
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 177
    PUSH
    GLOBAL_GET 179
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 181
    PUSH
    GLOBAL_GET 180
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 180
    PUSH
    GLOBAL_GET 182
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 184
    PUSH
    GLOBAL_GET 183
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 183
    PUSH
    GLOBAL_GET 185
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 187
    PUSH
    GLOBAL_GET 186
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 186
    PUSH
    GLOBAL_GET 188
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 190
    PUSH
    GLOBAL_GET 189
    PUSH_CALL_GLOBAL 94

    PUSH_MARK
    GLOBAL_GET 189
    PUSH
    GLOBAL_GET 191
    PUSH_CALL_GLOBAL 95

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 86
    PUSH
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 192
    PUSH_CALL_GLOBAL 96

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 87
    PUSH
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 193
    PUSH_CALL_GLOBAL 96

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 86
    PUSH
    CONST_ATOM_1
    PUSH
    GLOBAL_GET 194
    PUSH_CALL_GLOBAL 96

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 87
    PUSH
    CONST_ATOM_1
    PUSH
    GLOBAL_GET 195
    PUSH_CALL_GLOBAL 96

    PUSH_MARK
    GLOBAL_GET 140
    PUSH_CALL_GLOBAL 20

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

; open_out name: a channel writing the file name (created or emptied).
; open_in name: a channel reading it.
open_out:                ; 0: name
    CONST_INT 420
    PUSH
    GLOBAL_GET 101       ; O_WRONLY, O_CREAT, O_TRUNC
    PUSH
    GET_LOCAL_0
    PRIM sys_open
    PRIM open_descriptor
    RETURN
open_in:
    CONST_INT 0
    PUSH
    CONST_ATOM_0         ; no mode: O_RDONLY
    PUSH
    GET_LOCAL_0
    PRIM sys_open
    PRIM open_descriptor
    RETURN

; save name v, save_compact name v: the file name holds v.
save:                    ; 0: name
    TAKE_ARG             ; 0: v, 1: name
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    MAKE_CLOSURE open_out
    CALL
    BIND_LOCAL           ; 0: the channel
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PRIM extern_val
    GET_LOCAL_0
    PRIM close_out
    RETURN
save_compact:
    TAKE_ARG
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    MAKE_CLOSURE open_out
    CALL
    BIND_LOCAL
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PRIM extern_compact_val
    GET_LOCAL_0
    PRIM close_out
    RETURN

; load name: the value read from the file name.
load:                    ; 0: name
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    MAKE_CLOSURE open_in
    CALL
    BIND_LOCAL           ; 0: the channel
    PRIM intern_val
    BIND_LOCAL
    GET_LOCAL_1
    PRIM close_in
    GET_LOCAL_0
    RETURN

; dump name: the bytes of the file name in hexadecimal.
dump:                    ; 0: name
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    MAKE_CLOSURE open_in
    CALL
    BIND_LOCAL           ; 0: the channel
    PRIM channel_size
    BIND_LOCAL           ; 0: bytes left
dump_next:
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    JUMP_IF_EQ dump_done
    PUSH_MARK
    GET_LOCAL_1
    PRIM input_char
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    DEC_INT
    UNBIND_LOCAL
    BIND_LOCAL
    JUMP dump_next
dump_done:
    GET_LOCAL_1
    PRIM close_in
    RETURN

; write_file name s: the file name holds the bytes of s.
write_file:              ; 0: name
    TAKE_ARG             ; 0: s, 1: name
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    MAKE_CLOSURE open_out
    CALL
    BIND_LOCAL           ; 0: the channel, 1: s
    GET_LOCAL_1
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_0
    PRIM output
    GET_LOCAL_0
    PRIM close_out
    RETURN

; try_load label name: prints label, then the tag of the value read (kept
; in global 85), or the exception and its message.
try_load:                ; 0: label
    TAKE_ARG             ; 0: name, 1: label
    PUSH_MARK
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER refused
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 92
    GLOBAL_SET 85
    PUSH_MARK
    GLOBAL_GET 85
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    RETURN
refused:                 ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    VECTOR_LENGTH
    PUSH
    CONST_INT 0
    JUMP_IF_EQ refused_done
    PUSH_MARK
    GLOBAL_GET 102
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
refused_done:
    RETURN

; try_save label compact v: prints label, then what writing v raised.
try_save:                ; 0: label
    TAKE_ARG
    TAKE_ARG             ; 0: v, 1: compact, 2: label
    PUSH_MARK
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER refused
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    JUMP_IF_TRUE try_compact
    GLOBAL_GET 103
    PUSH_CALL_GLOBAL 90
    JUMP try_saved
try_compact:
    GLOBAL_GET 103
    PUSH_CALL_GLOBAL 91
try_saved:
    POP_HANDLER
    PUSH_MARK
    GLOBAL_GET 104
    PUSH_CALL_GLOBAL 20
    RETURN
