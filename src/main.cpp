#include "shell/program.h"

int main() { return lumivant::RunProgram(); }
