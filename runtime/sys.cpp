/* System primitives and system-error reporting (see sys.h). */
#include "sys.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "debugger.h"
#include "interp.h"
#include "signals.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

/* Text and binary modes do not differ on this platform. */
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_TEXT
#define O_TEXT 0
#endif

/* The constructors of the language's open-mode type, by number. */
static const int sys_open_flags[] = {O_RDONLY, O_WRONLY, O_RDWR,   O_APPEND, O_CREAT,
                                     O_TRUNC,  O_EXCL,   O_BINARY, O_TEXT};

/* Permission bits 0400, 0200, 0100 (as 256, 128, 64) for the three classes,
 * two unused zeros, and the same triple again. */
static const int sys_var_init[] = {128, 256, 64, 128, 256, 64, 128, 256,
                                   64,  0,   0,  128, 256, 64};

const char *error_message(void)
{
  return strerror(errno);
}

void sys_error(const char *name)
{
  const char *text = error_message();
  size_t text_len = strlen(text);
  size_t name_len = name == nullptr ? 0 : strlen(name) + 2;
  /* The message is assembled outside the heap: name may lie in a heap string
   * that the allocation of the message could move. */
  char *message = (char *)stat_alloc(name_len + text_len + 1);
  if (name != nullptr) {
    memcpy(message, name, name_len - 2);
    memcpy(message + name_len - 2, ": ", 2);
  }
  memcpy(message + name_len, text, text_len + 1);
  value arg = copy_string(message);
  stat_free(message);
  raise_with_arg(Sys_error_exn, arg);
}

void sys_init(char **argv)
{
  vesk_assert(Is_block(global_data) && !Is_atom(global_data));
  value args = copy_string_array((const char **)argv);
  mlsize_t slots = Size_val(global_data);
  for (mlsize_t i = 0; i < 14 && i + 1 < slots; i++)
    modify(&Field(global_data, i + 1), Val_int(sys_var_init[i]));
  if (slots > 15) modify(&Field(global_data, 15), args);
  if (slots > 16) modify(&Field(global_data, 16), Val_false);
  if (slots > 17) modify(&Field(global_data, 17), Val_int(4 * (int32_t)Max_block_size - 2));
  if (slots > 18) modify(&Field(global_data, 18), Val_int(Max_block_size));
}

/* The string s as a C string for the system. A NUL byte inside would cut it
 * short, so that removing "victim\000.tmp" removed victim: that raises the
 * system error "victim\000.tmp: a WHAT cannot hold a NUL byte" instead (the
 * NUL shown as \000). Allocates only when it raises. */
static const char *system_string(value s, const char *what)
{
  mlsize_t len = string_length(s);
  const char *text = String_val(s);
  if (memchr(text, '\0', len) == nullptr) return text;
  static const char middle[] = ": a ", tail[] = " cannot hold a NUL byte";
  size_t nuls = 0;
  for (mlsize_t i = 0; i < len; i++) nuls += text[i] == '\0';
  /* Assembled outside the heap, as in sys_error. */
  size_t size = len + 3 * nuls + strlen(middle) + strlen(what) + strlen(tail) + 1;
  char *message = (char *)stat_alloc(size);
  char *end = message;
  for (mlsize_t i = 0; i < len; i++) {
    if (text[i] == '\0') {
      memcpy(end, "\\000", 4);
      end += 4;
    } else {
      *end++ = text[i];
    }
  }
  strcpy(stpcpy(stpcpy(end, middle), what), tail);
  value arg = copy_string(message);
  stat_free(message);
  raise_with_arg(Sys_error_exn, arg);
}

value sys_exit(value code)
{
  debugger(Event_program_exit);
  exit(Int_val(code));
}

value sys_open(value path, value modes, value permissions)
{
  int flags = convert_flag_list(modes, sys_open_flags);
  int fd = open(system_string(path, "file name"), flags, (mode_t)Int_val(permissions));
  if (fd == -1) sys_error(String_val(path));
  return Val_int(fd);
}

value sys_close(value fd)
{
  if (close(Int_val(fd)) != 0) sys_error(nullptr);
  return Val_unit;
}

value sys_remove(value path)
{
  if (unlink(system_string(path, "file name")) != 0) sys_error(String_val(path));
  return Val_unit;
}

value sys_rename(value old_path, value new_path)
{
  const char *from = system_string(old_path, "file name");
  if (rename(from, system_string(new_path, "file name")) != 0) sys_error(String_val(old_path));
  return Val_unit;
}

value sys_chdir(value path)
{
  if (chdir(system_string(path, "file name")) != 0) sys_error(String_val(path));
  return Val_unit;
}

value sys_getenv(value name)
{
  const char *text = getenv(system_string(name, "variable name"));
  if (text == nullptr) mlraise(Atom(Not_found_exn));
  return copy_string(text);
}

value sys_system_command(value command)
{
  int status = system(system_string(command, "command"));
  if (status == -1) sys_error(String_val(command));
  return Val_int(status);
}

/* Runs the break's handler code (CONST_ATOM 6, RAISE) at once inside a
 * blocking section, else at the interpreter's next poll point. */
void intr_handler(int signal_number)
{
  handle_signal(Val_ptr(raise_break_exn), 1);
}

/* SA_NODEFER: the handler may be left by a raise (a non-local jump that does
 * not restore the signal mask), so the signal must not stay blocked. The
 * handler stays installed after it runs (no SA_RESETHAND), which is what
 * re-arming it from inside would achieve. */
value sys_catch_break(value on)
{
  struct sigaction action;
  memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  if (Tag_val(on) != 0) {
    action.sa_handler = intr_handler;
    action.sa_flags = SA_NODEFER | SA_RESTART;
  } else {
    action.sa_handler = SIG_DFL;
  }
  sigaction(SIGINT, &action, nullptr);
  return Val_unit;
}
