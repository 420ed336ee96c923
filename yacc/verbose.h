// The report <prefix>.out written with -v: the rule listing, then every state with
// its conflicts, kernel items, empty rules and actions, then the rules never reduced,
// the conflict counts and a summary. Rule numbers are those written out (the accept
// rule is 0).
#pragma once

// The rule listing; called at the end of reading. Does nothing without -v.
void print_grammar();
// Everything after the rule listing. Does nothing without -v.
void verbose();
