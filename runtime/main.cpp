/* The veskrun program. A stand-alone executable links this same main from
 * libvesk.a with a primitive table of its own. */
#include "startup.h"

int main(int argc, char **argv)
{
  return veskrun_main(argc, argv);
}
