; The string, integer and float primitives: create_string, compare_strings
; (-1 or 1 at the first different byte, unsigned; -2 or 2 for a proper
; prefix), blit_string (overlapping ranges in either direction, as a memory
; move), fill_string (length 0 writes nothing), is_printable,
; int_of_string (bases by prefix, a lone minus and 0x alone give 0, the
; value wraps to 31 bits, anything else fails with "int_of_string"),
; format_int (a format of exactly one integer conversion, else the failure
; "format_int"), float_of_string (the longest prefix that is a number,
; 0.0 without one), format_float (a 301-digit fixed-point number fits) and
; the mathematical functions (a NaN outside the domain, no exception).
; Strings are printed between bars.
.globals 300
.global 80 "abcdefgh"
.global 22 "create_string 5: length %d, "
.global 23 "create_string 0: length %d\n"
.global 24 "compare_strings: abc abd %d, "
.global 25 "abc ab %d, "
.global 26 "ab abc %d, "
.global 27 "abc abc %d, "
.global 28 "byte 200 d %d\n"
.global 29 "is_printable: 10 %d, "
.global 30 "31 %d, "
.global 31 "32 %d, "
.global 32 "127 %d, "
.global 33 "255 %d\n"
.global 34 "float_of_string: abc %g, "
.global 35 "1.5e3xyz %g, "
.global 36 "'  -2.5' %g\n"
.global 37 "fixed-point 1e300: %d characters, "
.global 38 "starting with %d\n"
.global 39 "exp 0 %g, "
.global 40 "exp 1 %.6f, "
.global 41 "log 1 %g, "
.global 42 "log 0 %g, "
.global 43 "log -1 is nan: %d\n"
.global 44 "sqrt 4 %g, "
.global 45 "sqrt -1 is nan: %d, "
.global 46 "power_float 2 10 %g\n"
.global 47 "sin 0 %g, "
.global 48 "cos 0 %g, "
.global 49 "tan 0 %g, "
.global 50 "asin 1 %.6f, "
.global 51 "acos 1 %g, "
.global 52 "atan 1 %.6f\n"
.global 53 "atan2_float 1 -1 %.6f, "
.global 54 "asin 2 is nan: %d\n"
.global 55 "%d"
.global 56 "fails (tag %d) "
.global 150 "abc"
.global 151 "abd"
.global 152 "abc"
.global 153 "ab"
.global 154 "ab"
.global 155 "abc"
.global 156 "abc"
.global 157 "abc"
.global 158 "\xC8"
.global 159 "d"
.global 160 "copy: "
.global 161 "|"
.global 162 " blit s 0 s 2 5: "
.global 163 " blit s 2 s 0 5: "
.global 164 " fill s 1 3 z, fill s 7 0 A: "
.global 165 "\n"
.global 166 "0x1F"
.global 167 "int_of_string: [0x1F] "
.global 168 "0X1f"
.global 169 " [0X1f] "
.global 170 "0b101"
.global 171 " [0b101] "
.global 172 "0o17"
.global 173 " [0o17] "
.global 174 "-12"
.global 175 " [-12] "
.global 176 "012"
.global 177 " [012] "
.global 178 "-"
.global 179 " [-] "
.global 180 "0x"
.global 181 " [0x] "
.global 182 "0xFFFFFFFF"
.global 183 " [0xFFFFFFFF] "
.global 184 "1073741824"
.global 185 " [1073741824] "
.global 186 "1a"
.global 187 " [1a] "
.global 188 "+5"
.global 189 " [+5] "
.global 190 ""
.global 191 " [] "
.global 192 "0b2"
.global 193 " [0b2] "
.global 194 "12 "
.global 195 " [12 ] "
.global 196 42
.global 197 "%d"
.global 198 "format_int: %d 42 "
.global 199 "%5d"
.global 200 " %5d 42 "
.global 201 "%-5d"
.global 202 " %-5d 42 "
.global 203 "%x"
.global 204 " %x 255 "
.global 205 "%08X"
.global 206 " %08X -1 "
.global 207 "%o"
.global 208 " %o 8 "
.global 209 "<%40d>"
.global 210 " <%40d> 7 "
.global 211 "%s"
.global 212 "format_int refuses %s: "
.global 213 "%d %d"
.global 214 ", and %d %d: "
.global 215 "abc"
.global 216 "1.5e3xyz"
.global 217 "  -2.5"
.global 218 3.14159
.global 219 "%.2f"
.global 220 "format_float: %.2f 3.14159 "
.global 221 1500.0
.global 222 "%e"
.global 223 " %e 1500.0 "
.global 224 0.0001
.global 225 "%g"
.global 226 " %g 0.0001 "
.global 227 1e300
.global 228 "%f"
.global 229 1.0
.global 230 0.0
.global 231 2.0
.global 232 4.0
.global 233 10.0
.global 234 -1.0
; 19: stdout, 20: print, 21: show, 80: "abcdefgh", 81: s (8 bytes), 90: try_int,
; 91: try_format

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE try_int
    GLOBAL_SET 90
    MAKE_CLOSURE try_format
    GLOBAL_SET 91
    CONST_INT 8
    PRIM create_string
    GLOBAL_SET 81

    PUSH_MARK
    CONST_INT 5
    PRIM create_string
    STRING_LENGTH
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PRIM create_string
    STRING_LENGTH
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 151
    PUSH
    GLOBAL_GET 150
    PRIM compare_strings
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 153
    PUSH
    GLOBAL_GET 152
    PRIM compare_strings
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 155
    PUSH
    GLOBAL_GET 154
    PRIM compare_strings
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 157
    PUSH
    GLOBAL_GET 156
    PRIM compare_strings
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 159
    PUSH
    GLOBAL_GET 158
    PRIM compare_strings
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21

    CONST_INT 8
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 80
    PRIM blit_string

    PUSH_MARK
    GLOBAL_GET 160
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    CONST_INT 5
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PRIM blit_string

    PUSH_MARK
    GLOBAL_GET 162
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    CONST_INT 5
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 81
    PUSH
    CONST_INT 2
    PUSH
    GLOBAL_GET 81
    PRIM blit_string

    PUSH_MARK
    GLOBAL_GET 163
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    CONST_INT 122
    PUSH
    CONST_INT 3
    PUSH
    CONST_INT 1
    PUSH
    GLOBAL_GET 81
    PRIM fill_string
    CONST_INT 65
    PUSH
    CONST_INT 0
    PUSH
    CONST_INT 7
    PUSH
    GLOBAL_GET 81
    PRIM fill_string

    PUSH_MARK
    GLOBAL_GET 164
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 81
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    CONST_INT 10
    PRIM is_printable
    TAG_OF
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 31
    PRIM is_printable
    TAG_OF
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 32
    PRIM is_printable
    TAG_OF
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 127
    PRIM is_printable
    TAG_OF
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 255
    PRIM is_printable
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 166
    PUSH
    GLOBAL_GET 167
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 168
    PUSH
    GLOBAL_GET 169
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 170
    PUSH
    GLOBAL_GET 171
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 172
    PUSH
    GLOBAL_GET 173
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 174
    PUSH
    GLOBAL_GET 175
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 176
    PUSH
    GLOBAL_GET 177
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 178
    PUSH
    GLOBAL_GET 179
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 180
    PUSH
    GLOBAL_GET 181
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 182
    PUSH
    GLOBAL_GET 183
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 184
    PUSH
    GLOBAL_GET 185
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 186
    PUSH
    GLOBAL_GET 187
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 188
    PUSH
    GLOBAL_GET 189
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 190
    PUSH
    GLOBAL_GET 191
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 192
    PUSH
    GLOBAL_GET 193
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 194
    PUSH
    GLOBAL_GET 195
    PUSH_CALL_GLOBAL 90

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 198
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 196
    PUSH
    GLOBAL_GET 197
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 200
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    CONST_INT 42
    PUSH
    GLOBAL_GET 199
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 202
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    CONST_INT 42
    PUSH
    GLOBAL_GET 201
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 204
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    CONST_INT 255
    PUSH
    GLOBAL_GET 203
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 206
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    CONST_INT -1
    PUSH
    GLOBAL_GET 205
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 208
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    CONST_INT 8
    PUSH
    GLOBAL_GET 207
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 210
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    CONST_INT 7
    PUSH
    GLOBAL_GET 209
    PRIM format_int
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 211
    PUSH
    GLOBAL_GET 212
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 213
    PUSH
    GLOBAL_GET 214
    PUSH_CALL_GLOBAL 91

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 215
    PRIM float_of_string
    PUSH
    GLOBAL_GET 34
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 216
    PRIM float_of_string
    PUSH
    GLOBAL_GET 35
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 217
    PRIM float_of_string
    PUSH
    GLOBAL_GET 36
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 220
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 218
    PUSH
    GLOBAL_GET 219
    PRIM format_float
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 223
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 221
    PUSH
    GLOBAL_GET 222
    PRIM format_float
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 226
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 224
    PUSH
    GLOBAL_GET 225
    PRIM format_float
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 227
    PUSH
    GLOBAL_GET 228
    PRIM format_float
    STRING_LENGTH
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    CONST_INT 0
    PUSH
    GLOBAL_GET 227
    PUSH
    GLOBAL_GET 228
    PRIM format_float
    STRING_GET
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 230
    PRIM exp_float
    PUSH
    GLOBAL_GET 39
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 229
    PRIM exp_float
    PUSH
    GLOBAL_GET 40
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 229
    PRIM log_float
    PUSH
    GLOBAL_GET 41
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 230
    PRIM log_float
    PUSH
    GLOBAL_GET 42
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 234
    PRIM log_float
    PUSH
    EQ_FLOAT
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 43
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 232
    PRIM sqrt_float
    PUSH
    GLOBAL_GET 44
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 234
    PRIM sqrt_float
    PUSH
    EQ_FLOAT
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21

    PUSH_MARK
    GLOBAL_GET 233
    PUSH
    GLOBAL_GET 231
    PRIM power_float
    PUSH
    GLOBAL_GET 46
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 230
    PRIM sin_float
    PUSH
    GLOBAL_GET 47
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 230
    PRIM cos_float
    PUSH
    GLOBAL_GET 48
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 230
    PRIM tan_float
    PUSH
    GLOBAL_GET 49
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 229
    PRIM asin_float
    PUSH
    GLOBAL_GET 50
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 229
    PRIM acos_float
    PUSH
    GLOBAL_GET 51
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 229
    PRIM atan_float
    PUSH
    GLOBAL_GET 52
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 234
    PUSH
    GLOBAL_GET 229
    PRIM atan2_float
    PUSH
    GLOBAL_GET 53
    PRIM format_float
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 231
    PRIM asin_float
    PUSH
    EQ_FLOAT
    NOT
    TAG_OF
    PUSH
    GLOBAL_GET 54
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

; try_int label s: prints label, then int_of_string s or the failure's
; message.
try_int:                 ; 0: label
    TAKE_ARG             ; 0: s, 1: label
    PUSH_MARK
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER try_int_failed
    PUSH_MARK
    GET_LOCAL_0
    PRIM int_of_string
    PUSH
    GLOBAL_GET 55
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    RETURN
try_int_failed:          ; 0: the exception
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 56
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
    RETURN

; try_format label f: prints label, then format_int f 1 or the failure.
try_format:              ; 0: label
    TAKE_ARG             ; 0: f, 1: label
    PUSH_MARK
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER try_int_failed
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    PRIM format_int
    PUSH_CALL_GLOBAL 20  ; not reached with these formats
    POP_HANDLER
    RETURN
