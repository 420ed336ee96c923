#open "obj";;

(* The parse engine's context: the four parallel stacks and the automaton's
   state between two calls. The engine reads and writes these fields by
   position: their order is fixed. *)
type parser_env =
  { mutable state_stack : int vect;   (* automaton state of each slot *)
    mutable value_stack : obj vect;   (* semantic value of each slot *)
    mutable start_stack : int vect;   (* input position where each slot's symbol starts *)
    mutable end_stack : int vect;     (* and where it ends *)
    mutable stack_size : int;
    mutable lookahead : int;          (* token number, -1 when none is held *)
    mutable lookahead_value : obj;
    mutable lookahead_start : int;
    mutable lookahead_end : int;
    mutable rule_top : int;           (* slot of the reduced rule's last symbol *)
    mutable rule_length : int;
    mutable rule_index : int;
    mutable top : int;
    mutable current_state : int };;

(* The commands and results of the engine, by constructor number. *)
type parser_command =
    Begin_parse
  | Token_supplied
  | Stack_grown_for_shift
  | Stack_grown_for_reduce
  | Action_done;;

type parser_result =
    Need_token
  | Syntax_error
  | Grow_for_shift
  | Grow_for_reduce
  | Run_action;;

external parse_engine : parse_tables -> parser_env -> parser_command -> obj -> parser_result
                      = "parse_engine";;

let initial_stack_size = 100;;

(* The number of the token error, which the engine never reads itself. *)
let error_token = 256;;

let new_env () =
  let n = initial_stack_size in
  { state_stack = make_vect n 0;
    value_stack = make_vect n (repr ());
    start_stack = make_vect n 0;
    end_stack = make_vect n 0;
    stack_size = n;
    lookahead = -1;
    lookahead_value = repr ();
    lookahead_start = 0;
    lookahead_end = 0;
    rule_top = 0;
    rule_length = 0;
    rule_index = 0;
    top = 0;
    current_state = 0 };;

(* The context of the parse in progress, for the actions' peek_val and
   positions. Each parse has its own, so an action may itself parse. *)
let current = ref (new_env ());;

(* Doubles the stacks: enough for the one slot that a shift or a reduction
   asks for. *)
let grow env =
  let n = env.stack_size in
  let larger v fill = let w = make_vect (2 * n) fill in blit_vect v 0 w 0 n; w in
  env.state_stack <- larger env.state_stack 0;
  env.value_stack <- larger env.value_stack (repr ());
  env.start_stack <- larger env.start_stack 0;
  env.end_stack <- larger env.end_stack 0;
  env.stack_size <- 2 * n;;

(* Entry k of a 16-bit table: bytes 2k (low) and 2k+1 (high), signed. *)
let entry table k =
  let v = int_of_char (nth_char table (2 * k)) lor (int_of_char (nth_char table (2 * k + 1)) lsl 8) in
  if v >= 32768 then v - 65536 else v;;

(* The state that the token error leads to from state s, or -1 when s does
   not shift it. *)
let error_shift tables s =
  let b = entry tables.sindex s in
  let i = b + error_token in
  if b <> 0 && i >= 0 && i <= tables.tablesize && entry tables.check i = error_token
  then entry tables.table i
  else -1;;

(* Error recovery. On a syntax error the stack is popped down to a state
   that shifts the token error, which is shifted; the token that caused the
   error is supplied again. Until three tokens have been shifted after that,
   a further error discards the token in hand instead (and pops again only
   when a real token was shifted since). The parse fails with Parse_error
   when no state of the stack shifts error, or when a token must be
   discarded at the end of the input. *)
let yyparse tables entry_number lexer lexbuf =
  let env = new_env () in
  let errflag = ref 0 in          (* 3 just after an error, less with each token shifted *)
  let token = ref (repr ()) in    (* the token in hand *)
  let resupply = ref false in     (* error was just shifted: give the token in hand again *)
  let read_token () =
    token := repr (lexer lexbuf);
    env.lookahead_start <- lexing__get_lexeme_start lexbuf;
    env.lookahead_end <- lexing__get_lexeme_end lexbuf in
  let rec run command argument =
    match parse_engine tables env command argument with
      Need_token ->
        if !resupply then resupply := false
        else begin
          if !errflag > 0 then decr errflag;
          read_token ()
        end;
        run Token_supplied !token
    | Syntax_error -> recover ()
    | Grow_for_shift -> grow env; run Stack_grown_for_shift (repr ())
    | Grow_for_reduce -> grow env; run Stack_grown_for_reduce (repr ())
    | Run_action -> run Action_done (tables.actions.(env.rule_index) ())
  and recover () =
    if !errflag < 3 then begin
      errflag := 3;
      let rec unwind sp =
        let target = error_shift tables env.state_stack.(sp) in
        if target >= 0 then sp, target
        else if sp <= 0 then raise Parse_error
        else unwind (sp - 1) in
      let sp, target = unwind env.top in
      env.top <- sp + 1;
      env.current_state <- target;
      env.lookahead_value <- repr ();
      if env.top >= env.stack_size then grow env;
      resupply := true;
      run Stack_grown_for_shift (repr ())
    end else begin
      (* A lexer that gives tokens at the same place at the end of its
         input has nothing left to discard. *)
      let start = env.lookahead_start and stop = env.lookahead_end in
      if env.lookahead = 0 then raise Parse_error;
      read_token ();
      if lexbuf.lexing__lex_eof_reached
         && env.lookahead_start = start && env.lookahead_end = stop
      then raise Parse_error;
      run Token_supplied !token
    end in
  let saved = !current in
  current := env;
  env.lookahead <- entry_number;
  try
    run Begin_parse (repr ())
  with
    yyexit v -> current := saved; magic v
  | exn -> current := saved; raise exn;;

let peek_val n = let env = !current in magic env.value_stack.(env.rule_top - n);;

let symbol_start () =
  let env = !current in
  if env.rule_length > 0 then env.start_stack.(env.rule_top - env.rule_length + 1)
  else env.end_stack.(env.rule_top);;

let symbol_end () = let env = !current in env.end_stack.(env.rule_top);;

let rhs_start n = let env = !current in env.start_stack.(env.rule_top - (env.rule_length - n));;

let rhs_end n = let env = !current in env.end_stack.(env.rule_top - (env.rule_length - n));;

let clear_parser () =
  let env = !current in
  fill_vect env.value_stack 0 env.stack_size (repr ());
  env.lookahead_value <- repr ();;
