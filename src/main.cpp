/*
 * Passes the command line to RunProgram, whose result becomes the exit status.
 */
#include "shell/program.h"

int main(int argc, char** argv) {
  return lumivant::RunProgram(argc, argv);
}
