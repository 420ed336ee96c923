; The parse engine driven from bytecode, the way a parser driver of the
; language library drives it: call parse_engine (PRIM_CALL_4: the tables in
; acc, then the context, the command and its argument), act on the result,
; call again.
; - Need_token: the lexer hands over the next token of the sentence with its
;   positions (token i lies between the positions i and i + 1). It makes
;   INT (a pair, so the engine allocates a tuple while its argument is
;   young) and NAME (a fresh copy of the text) afresh; a constant
;   constructor is its own value.
; - Run_action: the closure of the rule (field 0 of the tables, indexed by
;   rule_index) is applied to the context and reads the right-hand side from
;   value_stack[rule_top - k]; its value goes back with Action_done. The
;   action of the entry rule ends the parse by raising Parse_exit (tag 8)
;   with the value of main.
; - Grow_for_shift, Grow_for_reduce: the four stacks are replaced by copies
;   twice as long and the engine resumes with the matching command. The
;   stacks start with one slot, so every parse grows them at the shift of
;   the entry token and at the empty rule just after it, which lands on the
;   next slot.
; - Syntax_error: Parse_error (atom 9); the caller reports the token, the
;   state and the top saved in the context.
; An exception raised by an action leaves the driver as it is.
;
; The grammar: a line of bindings name = expression ;
;   %token <int * string> INT      (the number and its text)
;   %token <string> NAME
;   %token PLUS MINUS TIMES DIV LPAREN RPAREN EQUAL SEMI EOL
;   %left PLUS MINUS   %left TIMES DIV   %nonassoc UMINUS   %start main
; and its rules, numbered as in the tables, with their actions:
;    1 main  -> stmts EOL                     $1
;    2 stmts -> (empty)                       []
;    3 stmts -> stmts NAME EQUAL expr SEMI    ($2, $4, start of $4, end of $4) :: $1
;    4 expr  -> INT                           fst $1
;    5 expr  -> LPAREN expr RPAREN            $2
;    6 .. 9  expr -> expr PLUS|MINUS|TIMES|DIV expr      $1 + - * / $3
;   10 expr  -> MINUS expr %prec UMINUS       - $2
;   11 %entry% -> '\001' main                 raise Parse_exit $1
; The tables are veskyacc's for that grammar (write it as a .mly with such
; actions and run veskyacc -v on it), copied from the generated module with
; the three-digit escapes rewritten as \xHH. The constructors of the token
; type have the tags INT 0, NAME 1, PLUS 2, MINUS 3, TIMES 4, DIV 5,
; LPAREN 6, RPAREN 7, EQUAL 8, SEMI 9, EOL 10; their token numbers are 257
; upward in that order, and the entry token is 1. The states named in the
; expected output, from the automaton that veskyacc -v prints: 13
; expr -> LPAREN expr . RPAREN, which only shifts (SEMI falls beyond
; tablesize); 20 expr -> expr PLUS expr ., which shifts TIMES and DIV and
; reduces on PLUS, MINUS, RPAREN and SEMI (INT falls below index 0 in its
; shift vector and on a key of TIMES in its reduce vector).
;
; Two sentences are built at start-up. One nests 300 parentheses, so that
; the stacks reach 256 and 512 slots in the major heap. The other holds four
; sums of 1000 terms: the only allocations while they are parsed are the
; lexer's INT and the engine's tuple, one after the other, so minor
; collections fall inside the engine as often as between its calls, while
; the NAME of the binding (a young string) waits in the value stack, which
; an earlier collection has promoted. The whole set is parsed 20 times; the
; first round prints, the others must give equal outcomes.
.globals 60
.global 22 block 0 (
    atom 0,                                             ; actions: made at start-up
    block 0 (257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 0),  ; transl
    "\xFF\xFF\x01\x00\x02\x00\x02\x00\x03\x00\x03\x00\x03\x00\x03\x00\x03\x00\x03\x00\x03\x00\x00\x00",  ; lhs
    "\x02\x00\x02\x00\x00\x00\x05\x00\x01\x00\x03\x00\x03\x00\x03\x00\x03\x00\x03\x00\x02\x00\x02\x00",  ; len
    "\x00\x00\x02\x00\x00\x00\x0B\x00\x00\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00\x05\x00\x00\x00\x00\x00\x08\x00\x09\x00",  ; defred
    "\x02\x00\x03\x00\x04\x00\x0B\x00",                 ; dgoto
    "\x07\x00\x00\x00\x00\x00\x00\x00\xFE\xFE\x0D\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\xFF\x0B\xFF\x00\x00\x1F\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\x00\x00\x00\xFD\xFE\xFD\xFE\x00\x00\x00\x00",  ; sindex
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0F\xFF\x17\xFF\x00\x00\x00\x00",  ; rindex
    "\x00\x00\x00\x00\x00\x00\xFC\xFF",                 ; gindex
    39,                                                 ; tablesize
    "\x05\x00\x08\x00\x10\x00\x11\x00\x09\x00\x0C\x00\x0D\x00\x0A\x00\x01\x00\x06\x00\x14\x00\x15\x00\x16\x00\x17\x00\x0E\x00\x0F\x00\x10\x00\x11\x00\x06\x00\x06\x00\x00\x00\x12\x00\x07\x00\x06\x00\x00\x00\x06\x00\x07\x00\x07\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x07\x00\x0E\x00\x0F\x00\x10\x00\x11\x00\x00\x00\x13\x00",  ; table
    "\x02\x01\x01\x01\x05\x01\x06\x01\x04\x01\x09\x00\x0A\x00\x07\x01\x01\x00\x0B\x01\x0E\x00\x0F\x00\x10\x00\x11\x00\x03\x01\x04\x01\x05\x01\x06\x01\x03\x01\x04\x01\xFF\xFF\x0A\x01\x09\x01\x08\x01\xFF\xFF\x0A\x01\x03\x01\x04\x01\xFF\xFF\xFF\xFF\xFF\xFF\x08\x01\xFF\xFF\x0A\x01\x03\x01\x04\x01\x05\x01\x06\x01\xFF\xFF\x08\x01")  ; check
; The sentences: (text, tokens), each ending with EOL.
.global 23 block 0 (
    block 0 ("x = 1 + 2 * 3 ; y = (1 + 2) * 3 ; z = 10 - 4 - 3 ;", block 0 (
        block 1 ("x"), atom 8, block 0 (1, "1"), atom 2, block 0 (2, "2"), atom 4,
        block 0 (3, "3"), atom 9,
        block 1 ("y"), atom 8, atom 6, block 0 (1, "1"), atom 2, block 0 (2, "2"), atom 7,
        atom 4, block 0 (3, "3"), atom 9,
        block 1 ("z"), atom 8, block 0 (10, "10"), atom 3, block 0 (4, "4"), atom 3,
        block 0 (3, "3"), atom 9,
        atom 10)),
    block 0 ("p = - 7 / 2 ; q = 100 / 10 / 5 ; r = 2 * (3 + 4) * 5 ;", block 0 (
        block 1 ("p"), atom 8, atom 3, block 0 (7, "7"), atom 5, block 0 (2, "2"), atom 9,
        block 1 ("q"), atom 8, block 0 (100, "100"), atom 5, block 0 (10, "10"), atom 5,
        block 0 (5, "5"), atom 9,
        block 1 ("r"), atom 8, block 0 (2, "2"), atom 4, atom 6, block 0 (3, "3"), atom 2,
        block 0 (4, "4"), atom 7, atom 4, block 0 (5, "5"), atom 9,
        atom 10)),
    block 0 ("", block 0 (atom 10)),
    block 0 ("s = 1 + 2 3 ;", block 0 (
        block 1 ("s"), atom 8, block 0 (1, "1"), atom 2, block 0 (2, "2"), block 0 (3, "3"),
        atom 9, atom 10)),
    block 0 ("t = ( 1 ;", block 0 (
        block 1 ("t"), atom 8, atom 6, block 0 (1, "1"), atom 9, atom 10)),
    block 0 ("v = 7 / (2 - 2) ;", block 0 (
        block 1 ("v"), atom 8, block 0 (7, "7"), atom 5, atom 6, block 0 (2, "2"), atom 3,
        block 0 (2, "2"), atom 7, atom 9, atom 10)),
    block 0 ("w = 7 in 300 parentheses ;", 0),                  ; tokens: made at start-up
    block 0 ("a, b, c, d = sums of 1000 ones, twos, threes, fours", 0))  ; likewise
.global 24 "\""
.global 25 "\"\n"
.global 26 "  "
.global 27 " = %d, "
.global 28 "from %d "
.global 29 "to %d\n"
.global 30 "  stacks grown to %d slots, "
.global 31 "for shifts: %d, "
.global 32 "for reductions: %d\n"
.global 33 "  syntax error at token %d, "
.global 34 "state %d, "
.global 35 "top %d\n"
.global 36 "  the action of rule %d "
.global 37 "raised exception %d\n"
.global 38 "%d more rounds, "
.global 39 "outcomes unlike the first round's: %d\n"
.global 44 "parser"
; The tokens that the sentences built at start-up repeat: NAME and INT.
.global 54 block 0 (block 1 ("w"), block 0 (7, "7"))
.global 55 block 0 (
    block 0 (block 1 ("a"), block 0 (1, "1")),
    block 0 (block 1 ("b"), block 0 (2, "2")),
    block 0 (block 1 ("c"), block 0 (3, "3")),
    block 0 (block 1 ("d"), block 0 (4, "4")))
; 19: stdout, 20: print, 21: show, 40: peek, 41: enlarge, 42: grow,
; 43: parse, 45: run, 46: print_outcome, 47: print_stmts, 48: each, 49: lex,
; 50, 51: growths of this parse for a shift, for a reduction,
; 52: the outcomes of the first round, 53: outcomes unlike them

    CONST_INT 1
    PRIM open_descriptor
    GLOBAL_SET 19
    MAKE_CLOSURE print
    GLOBAL_SET 20
    MAKE_CLOSURE show
    GLOBAL_SET 21
    MAKE_CLOSURE peek
    GLOBAL_SET 40
    MAKE_CLOSURE enlarge
    GLOBAL_SET 41
    MAKE_CLOSURE grow
    GLOBAL_SET 42
    MAKE_CLOSURE parse
    GLOBAL_SET 43
    MAKE_CLOSURE run
    GLOBAL_SET 45
    MAKE_CLOSURE print_outcome
    GLOBAL_SET 46
    MAKE_CLOSURE print_stmts
    GLOBAL_SET 47
    MAKE_CLOSURE each
    GLOBAL_SET 48
    MAKE_CLOSURE lex
    GLOBAL_SET 49

    ; The actions, by rule number, into field 0 of the tables (an old block
    ; that now points to a young one).
    CONST_INT 0
    PUSH
    CONST_INT 12
    MAKE_VECTOR
    BIND_LOCAL           ; 0: the actions
    MAKE_CLOSURE act_none
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_second  ; main -> stmts EOL
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_empty
    PUSH
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_binding
    PUSH
    CONST_INT 3
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_int
    PUSH
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_second  ; expr -> LPAREN expr RPAREN
    PUSH
    CONST_INT 5
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_add
    PUSH
    CONST_INT 6
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_sub
    PUSH
    CONST_INT 7
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_mul
    PUSH
    CONST_INT 8
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_div
    PUSH
    CONST_INT 9
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_neg
    PUSH
    CONST_INT 10
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    MAKE_CLOSURE act_entry
    PUSH
    CONST_INT 11
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 22
    SET_FIELD_0
    UNBIND_LOCAL

    ; Sentence 6: NAME w, EQUAL, 300 LPAREN, INT 7, 300 RPAREN, SEMI, EOL.
    CONST_ATOM 6
    PUSH
    CONST_INT 605
    MAKE_VECTOR
    BIND_LOCAL           ; 0: the tokens, all LPAREN
    GLOBAL_GET 54
    GET_FIELD_0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    CONST_ATOM 8
    PUSH
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    GLOBAL_GET 54
    GET_FIELD_1
    PUSH
    CONST_INT 302
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    CONST_INT 303
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: j, 1: the tokens
close_loop:
    CONST_INT 603
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    JUMP_IF_GE closed
    CONST_ATOM 7
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
    VECTOR_SET           ; tokens.(j) <- RPAREN
    GET_LOCAL_0
    INC_REF
    JUMP close_loop
closed:
    UNBIND_LOCAL
    CONST_ATOM 9
    PUSH
    CONST_INT 603
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    CONST_ATOM 10
    PUSH
    CONST_INT 604
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    GET_LOCAL_0
    PUSH
    CONST_INT 6
    PUSH
    GLOBAL_GET 23
    VECTOR_GET
    SET_FIELD_1
    UNBIND_LOCAL

    ; Sentence 7: for k = 0 to 3, from token 2002 k on: NAME, EQUAL, 1000
    ; times INT k + 1 with PLUS between them, SEMI; then EOL at 8008.
    CONST_ATOM 2
    PUSH
    CONST_INT 8009
    MAKE_VECTOR
    BIND_LOCAL           ; 0: the tokens, all PLUS
    CONST_INT 0
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: k, 1: the tokens
sums_loop:
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    JUMP_IF_GE sums_done
    CONST_INT 2002
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    MUL_INT
    BIND_LOCAL           ; 0: base, 1: k, 2: the tokens
    GET_LOCAL_1
    GET_FIELD_0
    PUSH
    GLOBAL_GET 55
    VECTOR_GET
    BIND_LOCAL           ; 0: (NAME, INT) of sum k, 1: base, 2: k, 3: the tokens
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
    PUSH
    GET_LOCAL_3
    VECTOR_SET           ; base: NAME
    CONST_ATOM 8
    PUSH
    GET_LOCAL_1
    INC_INT
    PUSH
    GET_LOCAL_3
    VECTOR_SET           ; base + 1: EQUAL
    CONST_ATOM 9
    PUSH
    CONST_INT 2001
    PUSH
    GET_LOCAL_1
    ADD_INT
    PUSH
    GET_LOCAL_3
    VECTOR_SET           ; base + 2001: SEMI
    GET_LOCAL_1
    INC_INT
    INC_INT
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: i, 1: the pair, 2: base, 3: k, 4: the tokens
ints_loop:
    CONST_INT 2001
    PUSH
    GET_LOCAL_2
    ADD_INT
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    JUMP_IF_GE ints_done
    GET_LOCAL_1
    GET_FIELD_1
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_4
    VECTOR_SET           ; base + 2 + 2 j: INT
    GET_LOCAL_0
    INC_REF
    GET_LOCAL_0
    INC_REF
    JUMP ints_loop
ints_done:
    UNBIND_LOCALS 3
    GET_LOCAL_0
    INC_REF
    JUMP sums_loop
sums_done:
    UNBIND_LOCAL
    CONST_ATOM 10
    PUSH
    CONST_INT 8008
    PUSH
    GET_LOCAL_0
    VECTOR_SET
    GET_LOCAL_0
    PUSH
    CONST_INT 7
    PUSH
    GLOBAL_GET 23
    VECTOR_GET
    SET_FIELD_1
    UNBIND_LOCAL

    CONST_INT 0
    PUSH
    GLOBAL_GET 23
    VECTOR_LENGTH
    MAKE_VECTOR
    GLOBAL_SET 52
    CONST_INT 0
    GLOBAL_SET 53

    ; Round 0 prints and keeps its outcomes; rounds 1 to 19 compare theirs.
    PUSH_MARK
    CONST_INT 0
    PUSH
    CONST_INT 0
    PUSH_CALL_GLOBAL 48  ; each 0 0
    CONST_INT 1
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: the round
rounds:
    CONST_INT 20
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    JUMP_IF_GE rounds_done
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 48  ; each round 0
    GET_LOCAL_0
    INC_REF
    JUMP rounds
rounds_done:
    PUSH_MARK
    CONST_INT 19
    PUSH
    GLOBAL_GET 38
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GLOBAL_GET 53
    PUSH
    GLOBAL_GET 39
    PUSH_CALL_GLOBAL 21
    GLOBAL_GET 19
    PRIM flush
    HALT

; each r i: runs the sentences from i on, for round r.
each:                    ; 0: r
    TAKE_ARG             ; 0: i, 1: r
    GLOBAL_GET 23
    VECTOR_LENGTH
    PUSH
    GET_LOCAL_0
    JUMP_IF_GE each_done
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GLOBAL_GET 23
    VECTOR_GET
    PUSH_CALL_GLOBAL 45  ; run sentence
    BIND_LOCAL           ; 0: outcome, 1: i, 2: r
    CONST_INT 0
    PUSH
    GET_LOCAL_2
    JUMP_IF_NE check_round
    PUSH_MARK
    GLOBAL_GET 24
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 23
    VECTOR_GET
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20  ; the text
    PUSH_MARK
    GLOBAL_GET 25
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 46  ; print_outcome
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 52
    VECTOR_SET           ; first.(i) <- outcome
    JUMP each_next
check_round:
    GET_LOCAL_1
    PUSH
    GLOBAL_GET 52
    VECTOR_GET
    PUSH
    GET_LOCAL_0
    PRIM_CALL_2 equal
    JUMP_IF_TRUE each_next
    GLOBAL_GET 53
    INC_INT
    GLOBAL_SET 53
each_next:
    GET_LOCAL_1
    INC_INT
    PUSH
    GET_LOCAL_2
    PUSH_TAIL_CALL_GLOBAL 48
each_done:
    RETURN

; run sentence: parses it with a new context whose stacks have one slot.
; Returns the outcome: block 0 (bindings, growths for a shift, growths for
; a reduction, final stack size), block 1 (token, state, top) for a syntax
; error, block 2 (exception tag, rule) for an exception out of an action.
run:                     ; 0: sentence
    CONST_INT 0
    GLOBAL_SET 50
    CONST_INT 0
    GLOBAL_SET 51
    CONST_INT 0
    PUSH                 ; current_state
    CONST_INT 0
    PUSH                 ; top: state_stack[0] is 0, the initial state
    CONST_INT 0
    PUSH                 ; rule_index
    CONST_INT 0
    PUSH                 ; rule_length
    CONST_INT 0
    PUSH                 ; rule_top
    CONST_INT 0
    PUSH                 ; lookahead_end
    CONST_INT 0
    PUSH                 ; lookahead_start
    CONST_INT 0
    PUSH                 ; lookahead_value
    CONST_INT 1
    PUSH                 ; lookahead: the entry token of main
    CONST_INT 1
    PUSH                 ; stack_size
    CONST_INT 0
    PUSH
    CONST_INT 1
    MAKE_VECTOR
    PUSH                 ; end_stack
    CONST_INT 0
    PUSH
    CONST_INT 1
    MAKE_VECTOR
    PUSH                 ; start_stack
    CONST_INT 0
    PUSH
    CONST_INT 1
    MAKE_VECTOR
    PUSH                 ; value_stack
    CONST_INT 0
    PUSH
    CONST_INT 1
    MAKE_VECTOR          ; state_stack
    MAKE_BLOCK 14 0
    BIND_LOCAL           ; 0: ctx, 1: sentence
    PUSH_HANDLER run_failed
    PUSH_MARK
    GET_LOCAL_1
    GET_FIELD_1
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 43  ; parse ctx tokens
    POP_HANDLER
    BIND_LOCAL           ; 0: bindings, 1: ctx, 2: sentence
    GET_LOCAL_1
    GET_FIELD 4
    PUSH
    GLOBAL_GET 51
    PUSH
    GLOBAL_GET 50
    PUSH
    GET_LOCAL_0
    MAKE_BLOCK_4 0
    RETURN
run_failed:              ; 0: exception, 1: ctx, 2: sentence
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 9 action_raised
    GET_LOCAL_1
    GET_FIELD 12
    PUSH                 ; top
    GET_LOCAL_1
    GET_FIELD 13
    PUSH                 ; current_state
    GET_LOCAL_1
    GET_FIELD 7          ; lookahead_start: the token's position
    MAKE_BLOCK_3 1
    RETURN
action_raised:
    GET_LOCAL_1
    GET_FIELD 11
    PUSH                 ; rule_index
    GET_LOCAL_0
    TAG_OF
    MAKE_BLOCK_2 2
    RETURN

; parse ctx tokens: the driver loop. Returns the value of main; raises
; Parse_error on a syntax error, and lets out what an action raises.
parse:                   ; 0: ctx
    TAKE_ARG             ; 0: tokens, 1: ctx
    CONST_INT 0
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: next, the position of the next token, 1: tokens, 2: ctx
    PUSH_HANDLER parse_exit
    CONST_INT 0
    PUSH
    CONST_ATOM_0         ; Begin_parse
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    PRIM_CALL_4 parse_engine
dispatch:                ; acc: the engine's result
    TAG_OF
    JUMP_TABLE need_token syntax_error grow_shift grow_reduce run_action
need_token:
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_2
    SET_FIELD 7          ; lookahead_start <- next
    GET_LOCAL_0
    GET_FIELD_0
    INC_INT
    PUSH
    GET_LOCAL_2
    SET_FIELD 8          ; lookahead_end <- next + 1
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_0
    INC_REF
    GET_LOCAL_1
    VECTOR_GET
    PUSH_CALL_GLOBAL 49  ; lex tokens.(next), next advanced
    PUSH
    CONST_ATOM_1         ; Token_supplied
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    PRIM_CALL_4 parse_engine
    JUMP dispatch
syntax_error:
    CONST_ATOM 9         ; Parse_error
    RAISE
grow_shift:
    GLOBAL_GET 50
    INC_INT
    GLOBAL_SET 50
    PUSH_MARK
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 42  ; grow ctx
    CONST_INT 0
    PUSH
    CONST_ATOM_2         ; Stack_grown_for_shift
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    PRIM_CALL_4 parse_engine
    JUMP dispatch
grow_reduce:
    GLOBAL_GET 51
    INC_INT
    GLOBAL_SET 51
    PUSH_MARK
    GET_LOCAL_2
    PUSH_CALL_GLOBAL 42  ; grow ctx
    CONST_INT 0
    PUSH
    CONST_ATOM_3         ; Stack_grown_for_reduce
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    PRIM_CALL_4 parse_engine
    JUMP dispatch
run_action:
    PUSH_MARK
    GET_LOCAL_2
    PUSH
    GET_LOCAL_2
    GET_FIELD 11         ; rule_index
    PUSH
    GLOBAL_GET 22
    GET_FIELD_0
    VECTOR_GET           ; its action
    CALL                 ; action ctx
    PUSH
    CONST_ATOM_4         ; Action_done
    PUSH
    GET_LOCAL_2
    PUSH
    GLOBAL_GET 22
    PRIM_CALL_4 parse_engine
    JUMP dispatch
parse_exit:              ; 0: exception, 1: next, 2: tokens, 3: ctx
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 8 reraise
    GET_FIELD_0
    RETURN
reraise:
    RAISE

; lex t: the token t of a sentence as a lexer hands it over.
lex:                     ; 0: t
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 0 lex_name
    GET_FIELD_1
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    MAKE_BLOCK_2 0       ; INT (n, text)
    RETURN
lex_name:
    JUMP_IF_NOT_TAG 1 lex_constant
    GET_FIELD_0
    BIND_LOCAL           ; 0: the text, 1: t
    STRING_LENGTH
    PRIM create_string
    BIND_LOCAL           ; 0: its copy, 1: the text, 2: t
    GET_LOCAL_1
    STRING_LENGTH
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH
    CONST_INT 0
    PUSH
    GET_LOCAL_1
    PRIM_CALL_5 blit_string
    GET_LOCAL_0
    MAKE_BLOCK_1 1       ; NAME copy
    RETURN
lex_constant:
    RETURN

; grow ctx: replaces the four stacks by copies of twice their size.
grow:                    ; 0: ctx
    GET_LOCAL_0
    GET_FIELD 4
    PUSH
    GET_LOCAL_0
    GET_FIELD 4
    ADD_INT
    BIND_LOCAL           ; 0: the new size, 1: ctx
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_0
    PUSH_CALL_GLOBAL 41
    PUSH
    GET_LOCAL_1
    SET_FIELD_0          ; state_stack
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_1
    PUSH_CALL_GLOBAL 41
    PUSH
    GET_LOCAL_1
    SET_FIELD_1          ; value_stack
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_2
    PUSH_CALL_GLOBAL 41
    PUSH
    GET_LOCAL_1
    SET_FIELD_2          ; start_stack
    PUSH_MARK
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_3
    PUSH_CALL_GLOBAL 41
    PUSH
    GET_LOCAL_1
    SET_FIELD_3          ; end_stack
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    SET_FIELD 4          ; stack_size
    RETURN

; enlarge a n: a new array of n slots holding a in its first ones, 0 after.
enlarge:                 ; 0: a
    TAKE_ARG             ; 0: n, 1: a
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    MAKE_VECTOR
    BIND_LOCAL           ; 0: b, 1: n, 2: a
    GET_LOCAL_2
    VECTOR_LENGTH
    MAKE_BLOCK_1 0
    BIND_LOCAL           ; 0: i, counting down, 1: b, 2: n, 3: a
copy_loop:
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    JUMP_IF_EQ copied
    GET_LOCAL_0
    DEC_REF
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_3
    VECTOR_GET
    PUSH
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GET_LOCAL_1
    VECTOR_SET           ; b.(i) <- a.(i)
    JUMP copy_loop
copied:
    GET_LOCAL_1
    RETURN

; peek ctx k: the k-th value from the top of the rule being reduced.
peek:                    ; 0: ctx
    TAKE_ARG             ; 0: k, 1: ctx
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD 9          ; rule_top
    SUB_INT
    PUSH
    GET_LOCAL_1
    GET_FIELD_1          ; value_stack
    VECTOR_GET
    RETURN

; The actions: functions of the context.
act_none:                ; rule 0 is never reduced
    GLOBAL_GET 44
    MAKE_BLOCK_1 2       ; failure "parser"
    RAISE
act_second:              ; $2 of a rule of three symbols, $1 of two
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    PUSH_TAIL_CALL_GLOBAL 40
act_empty:
    CONST_ATOM_0         ; []
    RETURN
act_binding:             ; ($2, $4, start of $4, end of $4) :: $1
    PUSH_MARK
    CONST_INT 4
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    PUSH                 ; $1
    CONST_INT 1
    PUSH
    GET_LOCAL_0
    GET_FIELD 9
    SUB_INT
    BIND_LOCAL           ; 0: the slot of $4, 1: ctx
    PUSH
    GET_LOCAL_1
    GET_FIELD_3
    VECTOR_GET
    PUSH                 ; end_stack[rule_top - 1]
    GET_LOCAL_0
    PUSH
    GET_LOCAL_1
    GET_FIELD_2
    VECTOR_GET
    PUSH                 ; start_stack[rule_top - 1]
    PUSH_MARK
    CONST_INT 1
    PUSH
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 40
    PUSH                 ; $4
    PUSH_MARK
    CONST_INT 3
    PUSH
    GET_LOCAL_1
    PUSH_CALL_GLOBAL 40  ; $2
    MAKE_BLOCK_4 0
    MAKE_BLOCK_2 1
    RETURN
act_int:                 ; fst $1
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    GET_FIELD_0
    RETURN
act_add:                 ; $1 + $3
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    ADD_INT
    RETURN
act_sub:                 ; $1 - $3
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    SUB_INT
    RETURN
act_mul:                 ; $1 * $3
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    MUL_INT
    RETURN
act_div:                 ; $1 / $3
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    PUSH
    PUSH_MARK
    CONST_INT 2
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    DIV_INT
    RETURN
act_neg:                 ; - $2
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    NEG_INT
    RETURN
act_entry:               ; raise Parse_exit $1
    PUSH_MARK
    CONST_INT 0
    PUSH
    GET_LOCAL_0
    PUSH_CALL_GLOBAL 40
    MAKE_BLOCK_1 8
    RAISE

; print_outcome outcome
print_outcome:           ; 0: outcome
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 0 not_parsed
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 47
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_3
    PUSH
    GLOBAL_GET 30
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH
    GLOBAL_GET 31
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    GET_FIELD_2
    PUSH
    GLOBAL_GET 32
    PUSH_TAIL_CALL_GLOBAL 21
not_parsed:
    JUMP_IF_NOT_TAG 1 raised
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 33
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH
    GLOBAL_GET 34
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    GET_FIELD_2
    PUSH
    GLOBAL_GET 35
    PUSH_TAIL_CALL_GLOBAL 21
raised:
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH
    GLOBAL_GET 36
    PUSH_CALL_GLOBAL 21
    GET_LOCAL_0
    GET_FIELD_0
    PUSH
    GLOBAL_GET 37
    PUSH_TAIL_CALL_GLOBAL 21

; print_stmts l: the bindings, kept last first, printed first first.
print_stmts:             ; 0: l
    GET_LOCAL_0
    JUMP_IF_NOT_TAG 1 stmts_done
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH_CALL_GLOBAL 47
    GET_LOCAL_0
    GET_FIELD_0
    BIND_LOCAL           ; 0: (name, value, start, end), 1: l
    PUSH_MARK
    GLOBAL_GET 26
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_0
    PUSH_CALL_GLOBAL 20
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_1
    PUSH
    GLOBAL_GET 27
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_2
    PUSH
    GLOBAL_GET 28
    PUSH_CALL_GLOBAL 21
    PUSH_MARK
    GET_LOCAL_0
    GET_FIELD_3
    PUSH
    GLOBAL_GET 29
    PUSH_CALL_GLOBAL 21
stmts_done:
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
