// The page the start of LUMIVANT's page is measured against: a program of the same toolchain,
// built alike, that writes one line.

#include <cstdio>

int main() {
  return std::puts("LUMIVANT") < 0 ? 1 : 0;
}
