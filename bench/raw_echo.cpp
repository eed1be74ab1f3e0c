// The least a program can do for a key: a terminal in raw mode, each byte read written back.
// The yardstick of key_latency_measure.
#include <termios.h>
#include <unistd.h>

#include <cstddef>

int main() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return 1;
  cfmakeraw(&modes);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) return 1;
  if (write(STDOUT_FILENO, "ready\r\n", 7) != 7) return 1;
  char bytes[64];
  for (ssize_t got; (got = read(STDIN_FILENO, bytes, sizeof bytes)) > 0;) {
    if (write(STDOUT_FILENO, bytes, static_cast<std::size_t>(got)) != got) return 1;
  }
  return 0;
}
