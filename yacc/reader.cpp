// The grammar reader.
//
// The file is read line by line; every scanning loop stops at the newline that ends
// each line, so no loop can run past the buffer. Constructs that may span lines
// (comments, strings, text blocks, actions) keep a private copy of the line where they
// began, to show it if they are never closed.
#include "reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>

#include "defs.h"
#include "error.h"
#include "output.h"
#include "symtab.h"
#include "verbose.h"

char *line = nullptr;
char *cptr = nullptr;
int lineno = 0;
bool saw_eof = false;

int nitems;
int nrules;
int nsyms;
int ntokens;
int nvars;
int start_symbol;

std::vector<std::string> symbol_name;
std::vector<int> symbol_value;
std::vector<int> symbol_prec;
std::vector<char> symbol_assoc;
std::vector<char> symbol_true_token;

std::vector<int> ritem;
std::vector<int> rlhs;
std::vector<int> rrhs;
std::vector<int> rprec;
std::vector<char> rassoc;

// Kinds of the marks that follow a percent sign.
enum mark_kind { MARK, TEXT, UNION, IDENT, TOKEN_DECL, LEFT_DECL, RIGHT_DECL, NONASSOC_DECL,
                 TYPE_DECL, START_DECL };

static std::string line_buffer;         // storage of `line`
static std::string cache;               // the name, literal or tag being read
static std::deque<std::string> tag_table; // every distinct tag, kept once
static int prec;                        // current precedence level
static int entry_counter;               // number of %start names seen
static int gensym;                      // number of generated mid-rule symbols
static bool unionized;                  // a %union has been read
static bool last_was_action;            // the current rule ends with an action so far
static bucket *goal;                    // %entry%

// While reading: the right-hand sides (a nullptr ends each rule) and, per rule, its
// left-hand side; rule nrules is the one being read.
static std::vector<bucket *> pitem;
static std::vector<bucket *> plhs;

// ---------------------------------------------------------------------------
// Character classes (ASCII, whatever the locale).

static bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_digit(int c) { return c >= '0' && c <= '9'; }
static bool is_octal(int c) { return c >= '0' && c <= '7'; }
static bool is_printable(int c) { return c >= 32 && c < 127; }
// Characters that may start a name, and continue one.
static bool is_name_start(int c) { return is_letter(c) || c == '_' || c == '.' || c == '$'; }
static bool is_name_char(int c) { return is_name_start(c) || is_digit(c); }
// Characters of an identifier inside an action.
static bool is_ident_start(int c) { return is_letter(c) || c == '_' || c == '$'; }
static bool is_ident_char(int c) { return is_ident_start(c) || is_digit(c); }
static int hex_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---------------------------------------------------------------------------
// Lines.

void get_line() {
  int c = saw_eof ? EOF : getc(input_file);
  if (c == EOF) {
    saw_eof = true;
    line = cptr = nullptr;
    return;
  }
  line_buffer.clear();
  for (;;) {
    line_buffer.push_back(static_cast<char>(c));
    if (c == '\n') break;
    c = getc(input_file);
    if (c == EOF) {
      saw_eof = true;
      line_buffer.push_back('\n');
      break;
    }
  }
  ++lineno;
  line = cptr = line_buffer.data();
}

// A private copy of the current line.
static std::string dup_line() { return line ? line_buffer : std::string(); }

// The position in a copy made by dup_line that corresponds to p in the current line.
static const char *in_copy(const std::string &copy, const char *p) {
  return copy.c_str() + (p - line);
}

// Skips a /* comment whose opening is at cptr.
static void skip_comment() {
  int st_lineno = lineno;
  std::string st_line = dup_line();
  const char *st_cptr = in_copy(st_line, cptr);
  char *s = cptr + 2;
  for (;;) {
    if (*s == '*' && s[1] == '/') {
      cptr = s + 2;
      return;
    }
    if (*s == '\n') {
      get_line();
      if (line == nullptr) unterminated_comment(st_lineno, st_line.c_str(), st_cptr);
      s = cptr;
    } else {
      ++s;
    }
  }
}

// The next significant character, not consumed, or EOF. Blanks, commas, semicolons
// and comments are skipped; a backslash is returned as '%' (it may stand for the
// percent sign of any mark) with cptr left on it.
static int nextc() {
  if (line == nullptr) {
    get_line();
    if (line == nullptr) return EOF;
  }
  char *s = cptr;
  for (;;) {
    switch (*s) {
    case '\n':
      get_line();
      if (line == nullptr) return EOF;
      s = cptr;
      break;
    case ' ': case '\t': case '\f': case '\r': case '\v': case ',': case ';':
      ++s;
      break;
    case '\\':
      cptr = s;
      return '%';
    case '/':
      if (s[1] == '*') {
        cptr = s;
        skip_comment();
        s = cptr;
        break;
      }
      if (s[1] == '/') {
        get_line();
        if (line == nullptr) return EOF;
        s = cptr;
        break;
      }
      [[fallthrough]];
    default:
      cptr = s;
      return static_cast<unsigned char>(*s);
    }
  }
}

// Reads the mark after the percent sign (or backslash) at cptr.
static mark_kind keyword() {
  char *t_cptr = cptr;
  int c = static_cast<unsigned char>(*++cptr);
  if (is_letter(c)) {
    cache.clear();
    while (is_name_char(c)) {
      cache.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
      c = static_cast<unsigned char>(*++cptr);
    }
    static const struct { const char *word; mark_kind kind; } words[] = {
        {"token", TOKEN_DECL}, {"term", TOKEN_DECL},        {"left", LEFT_DECL},
        {"right", RIGHT_DECL}, {"nonassoc", NONASSOC_DECL}, {"binary", NONASSOC_DECL},
        {"type", TYPE_DECL},   {"start", START_DECL},       {"union", UNION},
        {"ident", IDENT}};
    for (const auto &w : words)
      if (cache == w.word) return w.kind;
  } else {
    ++cptr;
    switch (c) {
    case '{': return TEXT;
    case '%': case '\\': return MARK;
    case '<': return LEFT_DECL;
    case '>': return RIGHT_DECL;
    case '0': return TOKEN_DECL;
    case '2': return NONASSOC_DECL;
    default: break;
    }
  }
  syntax_error(lineno, line, t_cptr);
}

// A decimal number at cptr; saturates instead of overflowing.
static int get_number() {
  long n = 0;
  for (int c = *cptr; is_digit(c); c = *++cptr) n = std::min<long>(10 * n + (c - '0'), INT_MAX);
  return static_cast<int>(n);
}

static bool is_reserved(const std::string &name) {
  if (name == "." || name == "$accept" || name == "$end") return true;
  if (name.size() > 2 && name[0] == '$' && name[1] == '$')
    return std::all_of(name.begin() + 2, name.end(), is_digit);
  return false;
}

static bucket *get_name() {
  cache.clear();
  for (int c = *cptr; is_name_char(c); c = *++cptr) cache.push_back(static_cast<char>(c));
  if (is_reserved(cache)) used_reserved(cache);
  return lookup(cache);
}

// The canonical name of a literal with characters `text`: single quotes for one
// character, double quotes otherwise; backslash and the quote escaped; characters that
// are not printable as \a \b \t \n \v \f \r or three octal digits.
static std::string literal_name(const std::string &text) {
  char quote = text.size() == 1 ? '\'' : '"';
  std::string name(1, quote);
  for (unsigned char c : text) {
    if (c == '\\' || c == quote) {
      name += '\\';
      name += static_cast<char>(c);
    } else if (is_printable(c)) {
      name += static_cast<char>(c);
    } else if (c >= 7 && c <= 13) {
      name += '\\';
      name += "abtnvfr"[c - 7];
    } else {
      char octal[5];
      snprintf(octal, sizeof octal, "\\%03o", c);
      name += octal;
    }
  }
  name += quote;
  return name;
}

// A quoted literal at cptr: a token, numbered by its character if it has one.
static bucket *get_literal() {
  int s_lineno = lineno;
  std::string s_line = dup_line();
  const char *s_cptr = in_copy(s_line, cptr);
  char quote = *cptr++;
  cache.clear();
  for (;;) {
    int c = static_cast<unsigned char>(*cptr++);
    if (c == quote) break;
    if (c == '\n') unterminated_string(s_lineno, s_line.c_str(), s_cptr);
    if (c == '\\') {
      char *c_cptr = cptr - 1;
      c = static_cast<unsigned char>(*cptr++);
      switch (c) {
      case '\n':
        get_line();
        if (line == nullptr) unterminated_string(s_lineno, s_line.c_str(), s_cptr);
        continue;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        int n = c - '0';
        for (int digits = 1; digits < 3 && is_octal(*cptr); ++digits) n = 8 * n + (*cptr++ - '0');
        if (n > 255) illegal_character(c_cptr);
        c = n;
        break;
      }
      case 'x': {
        int n = hex_value(*cptr);
        if (n < 0) illegal_character(c_cptr);
        ++cptr;
        for (int d; (d = hex_value(*cptr)) >= 0; ++cptr) {
          n = 16 * n + d;
          if (n > 255) illegal_character(c_cptr);
        }
        c = n;
        break;
      }
      case 'a': c = 7; break;
      case 'b': c = 8; break;
      case 'f': c = 12; break;
      case 'n': c = 10; break;
      case 'r': c = 13; break;
      case 't': c = 9; break;
      case 'v': c = 11; break;
      default: break;
      }
    }
    cache.push_back(static_cast<char>(c));
  }
  bucket *bp = lookup(literal_name(cache));
  if (bp->symbol_class == UNKNOWN) bp->symbol_class = TERM;
  if (cache.size() == 1 && bp->value == UNDEFINED) bp->value = static_cast<unsigned char>(cache[0]);
  return bp;
}

// A type tag <...> at cptr, verbatim up to the next '>' on the same line.
static const std::string *get_tag() {
  char *t_cptr = cptr;
  ++cptr;
  cache.clear();
  while (*cptr != '>') {
    if (*cptr == '\n') syntax_error(lineno, line, t_cptr);
    cache.push_back(*cptr++);
  }
  ++cptr;
  for (const std::string &t : tag_table)
    if (t == cache) return &t;
  return &tag_table.emplace_back(cache);
}

// A name or literal at cptr, or nullptr if the character there starts neither.
static bucket *get_symbol() {
  int c = static_cast<unsigned char>(*cptr);
  if (is_name_start(c)) return get_name();
  if (c == '\'' || c == '"') return get_literal();
  return nullptr;
}

// ---------------------------------------------------------------------------
// Verbatim copies into the temporary and output files.

// Copies a string or character literal that starts at cptr - 1 (its quote, already
// written) up to its closing quote, with backslash escapes; backslash-newline goes on
// to the next line.
static void copy_quoted(FILE *f, char quote) {
  int s_lineno = lineno;
  std::string s_line = dup_line();
  const char *s_cptr = in_copy(s_line, cptr - 1);
  for (;;) {
    char c = *cptr++;
    putc(c, f);
    if (c == quote) return;
    if (c == '\n') unterminated_string(s_lineno, s_line.c_str(), s_cptr);
    if (c == '\\') {
      c = *cptr++;
      putc(c, f);
      if (c == '\n') {
        get_line();
        if (line == nullptr) unterminated_string(s_lineno, s_line.c_str(), s_cptr);
      }
    }
  }
}

// Copies a (* comment whose '(' is at cptr - 1 (already written) and whose '*' is at
// cptr, up to its closing *); it may span lines.
static void copy_comment(FILE *f) {
  int c_lineno = lineno;
  std::string c_line = dup_line();
  const char *c_cptr = in_copy(c_line, cptr - 1);
  putc(*cptr++, f);
  for (;;) {
    char c = *cptr++;
    putc(c, f);
    if (c == '*' && *cptr == ')') {
      putc(*cptr++, f);
      return;
    }
    if (c == '\n') {
      get_line();
      if (line == nullptr) unterminated_comment(c_lineno, c_line.c_str(), c_cptr);
    }
  }
}

// Goes on after the character c, just copied, when c opens a unit that is copied
// whole: a literal opened by one of `quotes`, or a (* comment. After a newline reads
// the next line and returns false at the end of the file.
static bool copy_unit_after(FILE *f, char c, const char *quotes) {
  if (c == '\n') {
    get_line();
    return line != nullptr;
  }
  if (c != '\0' && std::strchr(quotes, c))
    copy_quoted(f, c);
  else if (c == '(' && *cptr == '*')
    copy_comment(f);
  return true;
}

// %ident "...": written at the top of the module file, whose lines it counts.
static void copy_ident() {
  int c = nextc();
  if (c == EOF) unexpected_EOF();
  if (c != '"') syntax_error(lineno, line, cptr);
  FILE *f = code_file.fp;
  ++outline;
  fprintf(f, "#ident \"");
  for (;;) {
    c = *++cptr;
    if (c == '\n') {
      fprintf(f, "\"\n");
      return;
    }
    putc(c, f);
    if (c == '"') {
      putc('\n', f);
      ++cptr;
      return;
    }
  }
}

// %{ ... %}: copied verbatim into the text file. cptr is just past the mark.
static void copy_text() {
  FILE *f = text_file.fp;
  int t_lineno = lineno;
  std::string t_line = dup_line();
  const char *t_cptr = in_copy(t_line, cptr - 2);
  bool need_newline = false; // text has been written on the current line
  if (*cptr == '\n') {
    get_line();
    if (line == nullptr) unterminated_text(t_lineno, t_line.c_str(), t_cptr);
  }
  for (;;) {
    char c = *cptr++;
    switch (c) {
    case '\n':
      putc('\n', f);
      need_newline = false;
      get_line();
      if (line == nullptr) unterminated_text(t_lineno, t_line.c_str(), t_cptr);
      break;
    case '"': case '`':
      putc(c, f);
      copy_quoted(f, c);
      need_newline = true;
      break;
    case '(':
      putc(c, f);
      need_newline = true;
      if (*cptr == '*') copy_comment(f);
      break;
    case '%': case '\\':
      if (*cptr == '}') {
        if (need_newline) putc('\n', f);
        ++cptr;
        return;
      }
      [[fallthrough]];
    default:
      putc(c, f);
      need_newline = true;
      break;
    }
  }
}

// %union{ ... }: the character after the keyword counts as the opening brace.
static void copy_union() {
  if (unionized) over_unionized(cptr - 6);
  unionized = true;
  int u_lineno = lineno;
  std::string u_line = dup_line();
  const char *u_cptr = in_copy(u_line, cptr - 6);
  FILE *f = text_file.fp;
  fprintf(f, "(* Line %d, file %s *)\n", lineno, input_file_name.c_str());
  fprintf(f, "typedef union");
  int depth = 1;
  if (*cptr++ == '\n') {
    get_line();
    if (line == nullptr) unterminated_union(u_lineno, u_line.c_str(), u_cptr);
  }
  for (;;) {
    char c = *cptr++;
    putc(c, f);
    if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      fprintf(f, " YYSTYPE;\n");
      return;
    } else if (!copy_unit_after(f, c, "'\"")) {
      unterminated_union(u_lineno, u_line.c_str(), u_cptr);
    }
  }
}

// ---------------------------------------------------------------------------
// Declarations.

// %token, %left, %right, %nonassoc and their synonyms; `assoc` is TOKEN for a token
// declaration.
static void declare_tokens(char assoc) {
  if (assoc != TOKEN) ++prec;
  int c = nextc();
  if (c == EOF) unexpected_EOF();
  const std::string *tag = nullptr;
  if (c == '<') {
    tag = get_tag();
    c = nextc();
    if (c == EOF) unexpected_EOF();
  }
  for (;;) {
    bucket *bp = get_symbol();
    if (bp == nullptr) return;
    bp->symbol_class = TERM;
    if (tag) {
      if (bp->tag && tag != bp->tag) retyped_warning(bp->name);
      bp->tag = tag;
    }
    if (assoc != TOKEN) {
      if (bp->prec && prec != bp->prec) reprec_warning(bp->name);
      bp->assoc = assoc;
      bp->prec = prec;
    } else {
      bp->true_token = true;
    }
    c = nextc();
    if (c == EOF) unexpected_EOF();
    if (is_digit(c)) {
      int value = get_number();
      if (bp->value != UNDEFINED && value != bp->value) revalued_warning(bp->name);
      bp->value = value;
      c = nextc();
      if (c == EOF) unexpected_EOF();
    }
  }
}

// %type <tag> names...
static void declare_types() {
  int c = nextc();
  if (c == EOF) unexpected_EOF();
  if (c != '<') syntax_error(lineno, line, cptr);
  const std::string *tag = get_tag();
  for (;;) {
    c = nextc();
    if (c == EOF) unexpected_EOF();
    bucket *bp = get_symbol();
    if (bp == nullptr) return;
    if (bp->tag && tag != bp->tag) retyped_warning(bp->name);
    bp->tag = tag;
  }
}

// %start names...: each name gets the next entry number.
static void declare_start() {
  for (;;) {
    int c = nextc();
    if (c == EOF) unexpected_EOF();
    if (!is_name_start(c)) return;
    bucket *bp = get_name();
    if (bp->symbol_class == TERM) tokenized_start(bp->name);
    if (++entry_counter > MAX_ENTRY_POINTS) too_many_entries();
    bp->entry = entry_counter;
  }
}

static void read_declarations() {
  for (;;) {
    int c = nextc();
    if (c == EOF) unexpected_EOF();
    if (c != '%') syntax_error(lineno, line, cptr);
    switch (keyword()) {
    case MARK: return;
    case IDENT: copy_ident(); break;
    case TEXT: copy_text(); break;
    case UNION: copy_union(); break;
    case TOKEN_DECL: declare_tokens(TOKEN); break;
    case LEFT_DECL: declare_tokens(LEFT); break;
    case RIGHT_DECL: declare_tokens(RIGHT); break;
    case NONASSOC_DECL: declare_tokens(NONASSOC); break;
    case TYPE_DECL: declare_types(); break;
    case START_DECL: declare_start(); break;
    }
  }
}

// The token type of the interface: one constructor per %token symbol, in creation
// order.
static void output_token_type() {
  FILE *f = interface_file.fp;
  fprintf(f, "type token =\n");
  bool first = true;
  for (bucket *bp = first_symbol; bp; bp = bp->next) {
    if (!bp->true_token) continue;
    fprintf(f, "  %c %s", first ? ' ' : '|', bp->name.c_str());
    if (bp->tag) fprintf(f, " of %s", bp->tag->c_str());
    putc('\n', f);
    first = false;
  }
  fprintf(f, ";;\n");
}

// ---------------------------------------------------------------------------
// Rules.

static void initialize_grammar() {
  pitem.assign(4, nullptr);
  plhs.assign(3, nullptr);
  rprec.assign(3, 0);
  rassoc.assign(3, TOKEN);
  nrules = 3;
  last_was_action = false;
  gensym = 0;
}

// Opens rule nrules with left-hand side bp, read on line s_lineno.
static void start_rule(bucket *bp, int s_lineno) {
  if (bp->symbol_class == TERM) terminal_lhs(s_lineno);
  bp->symbol_class = NONTERM;
  plhs.push_back(bp);
  rprec.push_back(UNDEFINED);
  rassoc.push_back(TOKEN);
}

// Closes the current rule, which must end with an action.
static void end_rule() {
  if (!last_was_action) default_action_error();
  last_was_action = false;
  pitem.push_back(nullptr);
  ++nrules;
}

// Turns the action just read into the action of a new empty rule $$n, which takes the
// current rule's number; the current rule moves up by one and gets $$n as its next
// symbol.
static void insert_empty_rule() {
  bucket *bp = make_bucket("$$" + std::to_string(++gensym));
  bp->tag = plhs[nrules]->tag;
  bp->symbol_class = NONTERM;
  auto rule_start = std::find(pitem.rbegin(), pitem.rend(), nullptr).base();
  pitem.insert(rule_start, nullptr);
  pitem.push_back(bp);
  ++nrules;
  plhs.insert(plhs.begin() + (nrules - 1), bp);
  rprec.insert(rprec.begin() + (nrules - 1), 0);
  rassoc.insert(rassoc.begin() + (nrules - 1), TOKEN);
}

// Between the first '%%' and the first rule: %{ blocks and %start declarations, then
// the first rule's left-hand side and colon.
static void advance_to_start() {
  int c;
  for (;;) {
    c = nextc();
    if (c != '%') break;
    char *s_cptr = cptr;
    switch (keyword()) {
    case MARK: no_grammar();
    case TEXT: copy_text(); break;
    case START_DECL: declare_start(); break;
    default: syntax_error(lineno, line, s_cptr);
    }
  }
  if (!(is_letter(c) || c == '_' || c == '.')) syntax_error(lineno, line, cptr);
  bucket *bp = get_name();
  if (bp->symbol_class == TERM) tokenized_start(bp->name);
  int s_lineno = lineno;
  c = nextc();
  if (c == EOF) unexpected_EOF();
  if (c != ':') syntax_error(lineno, line, cptr);
  start_rule(bp, s_lineno);
  ++cptr;
}

// A name or literal in a rule: either the left-hand side of the next rule (when a
// colon follows) or the next symbol of the current right-hand side.
static void add_symbol() {
  bucket *bp = get_symbol();
  int s_lineno = lineno;
  int c = nextc();
  if (c == ':') {
    end_rule();
    start_rule(bp, s_lineno);
    ++cptr;
    return;
  }
  if (last_was_action) insert_empty_rule();
  last_was_action = false;
  pitem.push_back(bp);
}

// Writes $n (the digits at cptr) as a typed stack access; n_symbols is the number of
// symbols of the rule so far.
static void copy_value_reference(FILE *f, int n_symbols) {
  int i = get_number();
  if (i <= 0 || i > n_symbols) unknown_rhs(i);
  bucket *item = pitem[pitem.size() - 1 - (n_symbols - i)];
  int depth = n_symbols - i;
  if (item->tag)
    fprintf(f, "(peek_val %d : %s)", depth, item->tag->c_str());
  else if (item->symbol_class == TERM)
    untyped_terminal_ref(i, item->name);
  else if (sflag)
    fprintf(f, "(peek_val %d)", depth);
  else
    fprintf(f, "(peek_val %d : '%s)", depth, item->name.c_str());
}

// An action at cptr ('{', or '=' standing for it), translated into the action file.
static void copy_action() {
  FILE *f = action_file.fp;
  int a_lineno = lineno;
  std::string a_line = dup_line();
  const char *a_cptr = in_copy(a_line, cptr);
  if (last_was_action) insert_empty_rule();
  last_was_action = true;

  fprintf(f, "(* Rule %d, file %s, line %d *)\n", nrules - 2, input_file_name.c_str(), lineno);
  if (sflag)
    fprintf(f, "yyact.(%d) <- (fun () -> repr((", nrules - 2);
  else
    fprintf(f, "; (fun () -> repr((");

  int n_symbols = 0;
  for (auto it = pitem.rbegin(); *it; ++it) ++n_symbols;

  ++cptr;
  int depth = 1;
  for (;;) {
    int c = static_cast<unsigned char>(*cptr);
    if (c == '$' && is_digit(cptr[1])) {
      ++cptr;
      copy_value_reference(f, n_symbols);
      continue;
    }
    if (is_ident_start(c)) {
      do putc(*cptr++, f);
      while (is_ident_char(static_cast<unsigned char>(*cptr)));
      continue;
    }
    ++cptr;
    if (c == '}' && --depth == 0) break;
    putc(c, f);
    if (c == '{')
      ++depth;
    else if (!copy_unit_after(f, static_cast<char>(c), "\"`"))
      unterminated_action(a_lineno, a_line.c_str(), a_cptr);
  }

  const bucket *lhs = plhs[nrules];
  if (lhs->tag)
    fprintf(f, ") : %s))\n", lhs->tag->c_str());
  else if (sflag)
    fprintf(f, ")))\n");
  else
    fprintf(f, ") : '%s))\n", lhs->name.c_str());
  if (sflag) fprintf(f, ";;\n");
}

// A '%' in a rule: %prec or %= followed by a symbol, or the '%%' that ends the rules.
// Returns true at the end of the rules.
static bool mark_symbol() {
  char c = cptr[1];
  if (c == '%' || c == '\\') {
    cptr += 2;
    return true;
  }
  auto is = [](char x, char lower) { return x == lower || x == lower - 'a' + 'A'; };
  if (c == '=')
    cptr += 2;
  else if (is(c, 'p') && is(cptr[2], 'r') && is(cptr[3], 'e') && is(cptr[4], 'c') &&
           !is_name_char(static_cast<unsigned char>(cptr[5])))
    cptr += 5;
  else
    syntax_error(lineno, line, cptr);

  nextc();
  bucket *bp = line ? get_symbol() : nullptr;
  if (bp == nullptr) syntax_error(lineno, line, cptr);
  if (rprec[nrules] != UNDEFINED && bp->prec != rprec[nrules]) prec_redeclared();
  rprec[nrules] = bp->prec;
  rassoc[nrules] = bp->assoc;
  return false;
}

static void read_grammar() {
  initialize_grammar();
  advance_to_start();
  for (;;) {
    int c = nextc();
    if (c == EOF) break;
    if (is_name_start(c) || c == '"' || c == '\'') {
      add_symbol();
    } else if (c == '{' || c == '=') {
      copy_action();
    } else if (c == '|') {
      end_rule();
      start_rule(plhs[nrules - 1], 0);
      ++cptr;
    } else if (c == '%') {
      if (mark_symbol()) break;
    } else {
      syntax_error(lineno, line, cptr);
    }
  }
  end_rule();
}

// ---------------------------------------------------------------------------
// Entry points, checks and packing.

// One rule %entry% -> '\ddd' S per entry point S, with its entry function, interface
// declaration and action.
static void make_goal() {
  goal = lookup("%entry%");
  for (bucket *bp = first_symbol; bp; bp = bp->next) {
    if (bp->entry == 0) continue;
    start_rule(goal, 0);
    char token_name[8];
    snprintf(token_name, sizeof token_name, "'\\%03o'", bp->entry);
    bucket *entry_token = lookup(token_name);
    entry_token->symbol_class = TERM;
    entry_token->value = bp->entry;
    pitem.push_back(entry_token);
    pitem.push_back(bp);

    fprintf(entry_file.fp, "let %s lexfun lexbuf = yyparse yytables %d lexfun lexbuf;;\n",
            bp->name.c_str(), bp->entry);
    if (bp->tag == nullptr) entry_without_type(bp->name);
    fprintf(interface_file.fp, "value %s :\n  (lexing__lexbuf  -> token) -> lexing__lexbuf -> %s;;\n",
            bp->name.c_str(), bp->tag->c_str());
    fprintf(action_file.fp, "(* Entry %s *)\n", bp->name.c_str());
    if (sflag)
      fprintf(action_file.fp, "yyact.(%d) <- (fun () -> raise (yyexit (peek_val 0)));;\n",
              nrules - 2);
    else
      fprintf(action_file.fp, "; (fun () -> raise (yyexit (peek_val 0)))\n");
    last_was_action = true;
    end_rule();
  }
}

// A symbol that a rule uses but that only a precedence line (%left, %right,
// %nonassoc) declares is a terminal with no constructor in the token type: the lexer
// can never return it, so the rule can never match. Warned once per symbol.
static void check_precedence_only_tokens() {
  std::vector<const bucket *> warned;
  for (const bucket *bp : pitem) {
    if (bp == nullptr || bp->symbol_class != TERM || bp->true_token || bp->prec == 0) continue;
    if (std::find(warned.begin(), warned.end(), bp) != warned.end()) continue;
    warned.push_back(bp);
    precedence_only_warning(bp->name);
  }
}

static void check_symbols() {
  if (goal->symbol_class == UNKNOWN) undefined_goal(goal->name);
  for (bucket *bp = first_symbol; bp; bp = bp->next) {
    if (bp->symbol_class == UNKNOWN) {
      undefined_symbol_warning(bp->name);
      bp->symbol_class = TERM;
    }
  }
}

// Gives every symbol its index and every token its number, and fills the per-symbol
// arrays.
static void pack_symbols() {
  nsyms = 2;
  ntokens = 1;
  for (bucket *bp = first_symbol; bp; bp = bp->next) {
    ++nsyms;
    if (bp->symbol_class == TERM) ++ntokens;
  }
  start_symbol = ntokens;
  nvars = nsyms - ntokens;

  // v[index]: the record of each symbol index; 0 ($end) and start_symbol ($accept)
  // have none.
  std::vector<bucket *> v(nsyms, nullptr);
  int i = 1, j = start_symbol + 1;
  for (bucket *bp = first_symbol; bp; bp = bp->next) {
    if (bp->symbol_class == TERM)
      v[i++] = bp;
    else
      v[j++] = bp;
  }
  for (i = 1; i < ntokens; ++i) v[i]->index = i;
  // %entry% comes first among the nonterminals, with nonterminal number 0.
  goal->index = start_symbol + 1;
  goal->value = 0;
  int k = start_symbol + 2, number = 1;
  for (i = start_symbol + 1; i < nsyms; ++i) {
    if (v[i] == goal) continue;
    v[i]->index = k++;
    v[i]->value = number++;
  }

  // Token numbers: error is 256 unless given; the others count up from 257, skipping
  // the numbers above 256 that the grammar gave.
  std::vector<int> given;
  for (i = 1; i < ntokens; ++i)
    if (v[i]->value > 256) given.push_back(v[i]->value);
  std::sort(given.begin(), given.end());
  if (v[1]->value == UNDEFINED) v[1]->value = 256;
  std::size_t g = 0;
  int n = 257;
  for (i = 2; i < ntokens; ++i) {
    if (v[i]->value != UNDEFINED) continue;
    while (g < given.size() && given[g] <= n) {
      if (given[g] == n) ++n;
      ++g;
    }
    v[i]->value = n++;
  }

  symbol_name.assign(nsyms, std::string());
  symbol_value.assign(nsyms, 0);
  symbol_prec.assign(nsyms, 0);
  symbol_assoc.assign(nsyms, TOKEN);
  symbol_true_token.assign(nsyms, 0);
  symbol_name[0] = "$end";
  symbol_name[start_symbol] = "$accept";
  symbol_value[start_symbol] = -1;
  for (i = 1; i < nsyms; ++i) {
    if (v[i] == nullptr) continue;
    k = v[i]->index;
    symbol_name[k] = v[i]->name;
    symbol_value[k] = v[i]->value;
    symbol_prec[k] = v[i]->prec;
    symbol_assoc[k] = v[i]->assoc;
    symbol_true_token[k] = v[i]->true_token;
  }
}

// Fills ritem, rlhs and rrhs, and gives every rule without %prec the precedence of the
// last token of its right-hand side.
static void pack_grammar() {
  nitems = static_cast<int>(pitem.size());
  ritem.assign(nitems, 0);
  rlhs.assign(nrules, 0);
  rrhs.assign(nrules + 1, 0);
  ritem[0] = -1;
  ritem[1] = goal->index;
  ritem[2] = 0;
  ritem[3] = -2;
  rlhs[2] = start_symbol;
  rrhs[2] = 1;
  int j = 4;
  int i;
  for (i = 3; i < nrules; ++i) {
    rlhs[i] = plhs[i]->index;
    rrhs[i] = j;
    char assoc = TOKEN;
    int last_prec = 0;
    for (; pitem[j]; ++j) {
      ritem[j] = pitem[j]->index;
      if (pitem[j]->symbol_class == TERM) {
        last_prec = pitem[j]->prec;
        assoc = pitem[j]->assoc;
      }
    }
    ritem[j++] = -i;
    if (rprec[i] == UNDEFINED) {
      rprec[i] = last_prec;
      rassoc[i] = assoc;
    }
  }
  rrhs[i] = j;
}

static void reset_reader() {
  line = cptr = nullptr;
  lineno = 0;
  saw_eof = false;
  tag_table.clear();
  prec = 0;
  entry_counter = 0;
  unionized = false;
  outline = 0;
}

void reader() {
  reset_reader();
  create_symbol_table();
  read_declarations();
  output_token_type();
  read_grammar();
  check_precedence_only_tokens();
  make_goal();
  free_symbol_table();
  check_symbols();
  pack_symbols();
  pack_grammar();
  free_symbols();
  pitem.clear();
  plhs.clear();
  print_grammar();
}
