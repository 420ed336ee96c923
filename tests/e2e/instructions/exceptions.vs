; Handlers: PUSH_HANDLER, RAISE, POP_HANDLER.
; - guard pushes a handler, then calls a thrower three calls deep
;   (f1 -> f2 -> f3 -> thrower); the handler starts with the exception as
;   local 0, guard's own locals after it, guard's environment back (its
;   variable 77), and the argument stack as it was at PUSH_HANDLER (the word
;   99 on top; the word 55, the mark and the frames above are gone). The
;   thrower raises with RAISE (Found 5, tag 8) or through a primitive
;   (int_of_string "1a" fails with a block of tag 2 holding
;   "int_of_string").
; - calm leaves its protected code normally: POP_HANDLER keeps acc and gives
;   back the locals and the argument stack of before PUSH_HANDLER.
; - nest: an inner handler that raises again reaches the outer one.
; - DIV_INT and MOD_INT by zero raise atom 5.
.globals 50
.global 22 "guard, local 1 = %d\n"
.global 23 "guard, local 3 (environment) = %d\n"
.global 24 "guard, word on the argument stack = %d\n"
.global 25 "Found: tag %d, "
.global 26 "field %d\n"
.global 27 "failure: tag %d, "
.global 28 "\n"
.global 29 "calm, acc after POP_HANDLER = %d\n"
.global 30 "calm, local 1 = %d\n"
.global 31 "calm, local 2 = %d\n"
.global 32 "calm, word on the argument stack = %d\n"
.global 33 "nest, inner handler got %d\n"
.global 34 "nest, outer handler got %d\n"
.global 35 "DIV_INT by 0 raises atom 5: %d\n"
.global 36 "MOD_INT by 0 raises atom 5: %d\n"
.global 37 "1a"
; 19: stdout, 20: print, 21: show, 40: guard, 41: f1, 42: f2, 43: f3

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE f1      ; made with an empty environment, so that a
    GLOBAL_SET 41        ; handler that kept the wrong one could not read 77
    MAKE_CLOSURE f2
    GLOBAL_SET 42
    MAKE_CLOSURE f3
    GLOBAL_SET 43
    CONST_INT 77
    BIND_LOCAL
    MAKE_CLOSURE guard   ; captures 77
    GLOBAL_SET 40

    ; guard raise_found
    PUSH_MARK
    MAKE_CLOSURE raise_found
    PUSH_CALL_GLOBAL 40
    BIND_LOCAL           ; the exception
    PUSH_MARK
    GET_LOCAL_0
    TAG_OF
    PUSH
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL

    ; guard bad_int
    PUSH_MARK
    MAKE_CLOSURE bad_int
    PUSH_CALL_GLOBAL 40
    BIND_LOCAL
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
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 20
    UNBIND_LOCAL

    PUSH_MARK
    CONST_INT 5
    PUSH
    MAKE_CLOSURE calm
    CALL

    PUSH_MARK
    CONST_INT 0
    PUSH
    MAKE_CLOSURE nest
    CALL

    ; Division by zero.
    PUSH_HANDLER div_caught
    CONST_INT 0
    PUSH
    CONST_INT 7
    DIV_INT
    POP_HANDLER
    HALT                 ; not reached
div_caught:
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_5
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 35
    PUSH_CALL_GLOBAL 21
    UNBIND_LOCAL
    PUSH_HANDLER mod_caught
    CONST_INT 0
    PUSH
    CONST_INT -7
    MOD_INT
    POP_HANDLER
    HALT                 ; not reached
mod_caught:
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    CONST_ATOM_5
    EQ
    TAG_OF
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21

    GLOBAL_GET 19
    PRIM flush
    HALT

; guard thrower: the exception that thrower raises, three calls deep.
guard:                   ; 0: thrower, 1: 77 (environment)
    CONST_INT 6
    BIND_LOCAL           ; 0: 6, 1: thrower, 2: 77
    CONST_INT 99
    PUSH
    PUSH_HANDLER guard_handler
    CONST_INT 1000
    BIND_LOCAL           ; a local of the protected code only
    CONST_INT 55
    PUSH
    PUSH_MARK
    GET_LOCAL_2          ; thrower
    PUSH_CALL_GLOBAL 41
    POP_HANDLER          ; not reached: the thrower raises
    RETURN
guard_handler:           ; 0: the exception, 1: 6, 2: thrower, 3: 77
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 22
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_3
    PUSH
    GLOBAL_GET 23
    PUSH_CALL_GLOBAL 21
    POP                  ; the word pushed before PUSH_HANDLER
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_1          ; the exception
    RETURN

f1:                      ; 0: thrower; f1 t = 1 + f2 t
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 42
    INC_INT
    RETURN
f2:
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 43
    INC_INT
    RETURN
f3:                      ; f3 t = 1 + t 0
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    CALL
    INC_INT
    RETURN

raise_found:             ; 0: unused
    CONST_INT 5
    MAKE_BLOCK_1 8
    RAISE
bad_int:                 ; 0: unused
    GLOBAL_GET 37
    PRIM int_of_string
    RETURN

calm:                    ; 0: 5
    CONST_INT 6
    BIND_LOCAL           ; 0: 6, 1: 5
    CONST_INT 99
    PUSH
    PUSH_HANDLER calm_handler
    CONST_INT 1000
    BIND_LOCAL
    CONST_INT 55
    PUSH
    CONST_INT 1234
    POP_HANDLER
    BIND_LOCAL           ; 0: 1234, 1: 6, 2: 5
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21
    POP
    BIND_LOCAL
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 32
    PUSH_CALL_GLOBAL 21
    RETURN
calm_handler:
    HALT                 ; not reached

nest:                    ; 0: unused
    PUSH_HANDLER nest_outer
    PUSH_HANDLER nest_inner
    CONST_INT 1
    MAKE_BLOCK_1 9
    RAISE
nest_inner:              ; 0: the exception, Other 1
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    GET_FIELD_0
    INC_INT
    MAKE_BLOCK_1 9
    RAISE                ; Other 2
nest_outer:
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21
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
