; The system primitives, in a fresh current directory: sys_open (flags from
; the list of modes; a failure raises the system error, tag 1, whose
; message is the path, ": " and the platform's text), sys_close (failure:
; the text alone), sys_rename, sys_remove, sys_system_command (the status
; as the C library gives it: exit 3 is 768), sys_chdir, sys_getenv (an
; unset variable raises Not_found, atom 7, which has no message), and
; sys_exit, which ends the run with its status without flushing the
; program's channels ("lost" stays in the buffer). Strings are printed
; between brackets.
.globals 200
.global 22 "%d"
.global 23 "unit %d"
.global 24 "%d"
.global 25 "unit %d"
.global 26 "%d"
.global 27 "unit %d"
.global 28 "%d"
.global 29 "unit %d"
.global 30 "%d"
.global 31 "unit %d"
.global 32 "%d"
.global 33 "unit %d"
.global 34 "%d"
.global 35 "unit %d"
.global 36 "%d"
.global 37 "unit %d"
.global 38 "%d"
.global 39 "unit %d"
.global 40 "%d"
.global 41 "unit %d"
.global 42 "%d"
.global 43 "unit %d"
.global 44 "%d"
.global 45 "unit %d"
.global 46 "%d"
.global 47 "unit %d"
.global 48 "%d"
.global 49 "unit %d"
.global 50 "%d"
.global 51 "unit %d"
.global 52 "%d"
.global 53 "unit %d"
.global 54 "%d"
.global 55 "unit %d"
.global 56 "%d"
.global 57 "unit %d"
.global 58 "%d"
.global 59 "unit %d"
.global 60 "exception of tag %d"
.global 61 ": "
.global 150 block 1 (atom 1, block 1 (atom 4, block 1 (atom 5, atom 0)))
.global 151 block 1 (atom 1, block 1 (atom 4, block 1 (atom 6, atom 0)))
.global 152 "a"
.global 153 "["
.global 154 "]"
.global 155 "sys_open a new file: descriptor >= 0: "
.global 156 ", sys_close: "
.global 157 ", sys_close again: "
.global 158 "\n"
.global 159 "missing"
.global 160 "sys_open of a missing file: "
.global 161 ", O_EXCL on an existing file: "
.global 162 "b"
.global 163 "sys_rename a b: "
.global 164 "c"
.global 165 ", sys_rename a c: "
.global 166 ", sys_remove b: "
.global 167 "mkdir sub"
.global 168 "sys_system_command mkdir sub: "
.global 169 "exit 3"
.global 170 ", exit 3: "
.global 171 "sub"
.global 172 ", sys_chdir sub: "
.global 173 "in_sub"
.global 174 ", sys_open there: "
.global 175 ".."
.global 176 ", sys_chdir ..: "
.global 177 "sub/in_sub"
.global 178 ", sys_remove sub/in_sub: "
.global 179 "nowhere"
.global 180 ", sys_chdir nowhere: "
.global 181 "VESK_E2E_VALUE"
.global 182 "sys_getenv VESK_E2E_VALUE: "
.global 183 "VESK_E2E_EMPTY"
.global 184 ", VESK_E2E_EMPTY: "
.global 185 "VESK_E2E_UNSET"
.global 186 ", VESK_E2E_UNSET: "
.global 187 "lost"
; 19: stdout, 20: print, 21: show, 80: a descriptor, 90: report

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE report
    GLOBAL_SET 90

    PUSH_MARK
    GLOBAL_GET 155
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed1
    PUSH_MARK
    CONST_INT 420
    PUSH
    GLOBAL_GET 150
    PUSH
    GLOBAL_GET 152
    PRIM sys_open
    GLOBAL_SET 80
    CONST_INT 0
    PUSH
    GLOBAL_GET 80
    GE_INT
    TAG_OF
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next1
failed1:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next1:

    PUSH_MARK
    GLOBAL_GET 156
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed2
    PUSH_MARK
    GLOBAL_GET 80
    PRIM sys_close
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next2
failed2:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next2:

    PUSH_MARK
    GLOBAL_GET 157
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed3
    PUSH_MARK
    GLOBAL_GET 80
    PRIM sys_close
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next3
failed3:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next3:

    PUSH_MARK
    GLOBAL_GET 158
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 160
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed4
    PUSH_MARK
    CONST_INT 420
    PUSH
    CONST_ATOM_0
    PUSH
    GLOBAL_GET 159
    PRIM sys_open
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next4
failed4:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next4:

    PUSH_MARK
    GLOBAL_GET 161
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed5
    PUSH_MARK
    CONST_INT 420
    PUSH
    GLOBAL_GET 151
    PUSH
    GLOBAL_GET 152
    PRIM sys_open
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next5
failed5:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next5:

    PUSH_MARK
    GLOBAL_GET 158
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 163
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed6
    PUSH_MARK
    GLOBAL_GET 162
    PUSH
    GLOBAL_GET 152
    PRIM sys_rename
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next6
failed6:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next6:

    PUSH_MARK
    GLOBAL_GET 165
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed7
    PUSH_MARK
    GLOBAL_GET 164
    PUSH
    GLOBAL_GET 152
    PRIM sys_rename
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next7
failed7:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next7:

    PUSH_MARK
    GLOBAL_GET 166
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed8
    PUSH_MARK
    GLOBAL_GET 162
    PRIM sys_remove
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 37
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next8
failed8:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next8:

    PUSH_MARK
    GLOBAL_GET 166
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed9
    PUSH_MARK
    GLOBAL_GET 162
    PRIM sys_remove
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next9
failed9:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next9:

    PUSH_MARK
    GLOBAL_GET 158
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 168
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed10
    PUSH_MARK
    GLOBAL_GET 167
    PRIM sys_system_command
    PUSH
    GLOBAL_GET 40
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next10
failed10:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next10:

    PUSH_MARK
    GLOBAL_GET 170
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed11
    PUSH_MARK
    GLOBAL_GET 169
    PRIM sys_system_command
    PUSH
    GLOBAL_GET 42
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next11
failed11:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next11:

    PUSH_MARK
    GLOBAL_GET 172
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed12
    PUSH_MARK
    GLOBAL_GET 171
    PRIM sys_chdir
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 45
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next12
failed12:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next12:

    PUSH_MARK
    GLOBAL_GET 174
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed13
    PUSH_MARK
    CONST_INT 420
    PUSH
    GLOBAL_GET 150
    PUSH
    GLOBAL_GET 173
    PRIM sys_open
    PRIM sys_close
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 47
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next13
failed13:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next13:

    PUSH_MARK
    GLOBAL_GET 176
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed14
    PUSH_MARK
    GLOBAL_GET 175
    PRIM sys_chdir
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 49
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next14
failed14:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next14:

    PUSH_MARK
    GLOBAL_GET 178
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed15
    PUSH_MARK
    GLOBAL_GET 177
    PRIM sys_remove
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 51
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next15
failed15:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next15:

    PUSH_MARK
    GLOBAL_GET 180
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed16
    PUSH_MARK
    GLOBAL_GET 179
    PRIM sys_chdir
    PUSH
    CONST_ATOM_0
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 53
    PUSH_CALL_GLOBAL 21
    POP_HANDLER
    JUMP next16
failed16:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next16:

    PUSH_MARK
    GLOBAL_GET 158
    PUSH_CALL_GLOBAL 20

    PUSH_MARK
    GLOBAL_GET 182
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed17
    GLOBAL_GET 181
    PRIM sys_getenv
    BIND_LOCAL
    PUSH_MARK
    GLOBAL_GET 153
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 154
    PUSH_CALL_GLOBAL 20
    UNBIND_LOCAL
    POP_HANDLER
    JUMP next17
failed17:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next17:

    PUSH_MARK
    GLOBAL_GET 184
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed18
    GLOBAL_GET 183
    PRIM sys_getenv
    BIND_LOCAL
    PUSH_MARK
    GLOBAL_GET 153
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 154
    PUSH_CALL_GLOBAL 20
    UNBIND_LOCAL
    POP_HANDLER
    JUMP next18
failed18:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next18:

    PUSH_MARK
    GLOBAL_GET 186
    PUSH_CALL_GLOBAL 20
    PUSH_HANDLER failed19
    GLOBAL_GET 185
    PRIM sys_getenv
    BIND_LOCAL
    PUSH_MARK
    GLOBAL_GET 153
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GLOBAL_GET 154
    PUSH_CALL_GLOBAL 20
    UNBIND_LOCAL
    POP_HANDLER
    JUMP next19
failed19:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 90
    UNBIND_LOCAL
next19:

    PUSH_MARK
    GLOBAL_GET 158
    PUSH_CALL_GLOBAL 20

    GLOBAL_GET 19
    PRIM flush
    CONST_INT 4
    PUSH
    CONST_INT 0
    PUSH
    GLOBAL_GET 187
    PUSH
    GLOBAL_GET 19
    PRIM output
    CONST_INT 5
    PRIM sys_exit
    HALT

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

; report e: the tag of the exception e and, when it has one, its message.
report:                  ; 0: e
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 60
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    VECTOR_LENGTH
    PUSH
    CONST_INT 0
    JUMP_IF_EQ report_done
    PUSH_MARK
    GLOBAL_GET 61
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
report_done:
    RETURN
