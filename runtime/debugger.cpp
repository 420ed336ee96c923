/* The debugger hooks, which do nothing (see debugger.h). */
#include "debugger.h"

int debugger(int event)
{
  return 0;
}

void debugger_init(void) {}
