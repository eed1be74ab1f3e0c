// How the program's start meets a terminal user: each run forks the program on a fresh
// pseudo-terminal of 80 x 25 cells (10 x 20 pixels each), types its keys ahead, answers the
// terminal queries as a terminal does (or never, as a silent one), and times to a marker in what
// the program writes (or to its end). Two cases are run in turn, A B A B, on two pinned
// processors, and their medians compared.
//
// Usage: start_measure [--runs N] LUMIVANT [DIALOG]
// DIALOG is the path of `dialog`, for the menu beside it; without it that line says so.

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// How the pseudo-terminal answers the program's queries.
enum Answers {
  kSilent,      // never: a terminal that does not know the queries
  kCharacters,  // device attributes without sixel, and the cell size
  kSixel,       // device attributes with sixel (4), and the cell size
  kKitty,       // as kCharacters, and the kitty graphics query OK
};

struct Run {
  const char* const* argv;
  const char* const* environment;  // "NAME=value" added to (or replacing in) the usual ones
  const char* keys;                // typed ahead, before the program has started
  const char* marker;              // null: until the program ends
  enum Answers answers;
  int settle_ms;  // > 0: after the marker (or the start), until nothing came for this long
};

struct Result {
  double ms;            // start to the marker, or to the end
  size_t bytes;         // what the program wrote until then (or until it settled)
  long resident_kib;    // VmRSS at the marker
  int sixel_registers;  // colour registers defined in a sixel image
  int ok;
};

enum { kMaxOutput = 8 << 20, kRunTimeoutMs = 10000 };
static char g_output[kMaxOutput];

static double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

// The usual environment of the runs: an xterm-256color terminal, UTF-8, no printer, and
// nothing that names a terminal with pixels unless the run says so.
static char** Environment(const char* const* extra) {
  static const char* const kRemoved[] = {"TERM=",         "COLORTERM=",        "KITTY_WINDOW_ID=",
                                         "TERM_PROGRAM=", "LUMIVANT_PRINTER=", "LC_ALL=",
                                         "NO_COLOR=",     "ESCDELAY=",         NULL};
  size_t count = 0;
  while (environ[count] != NULL) ++count;
  char** env = calloc(count + 16, sizeof *env);
  size_t used = 0;
  for (size_t i = 0; i < count; ++i) {
    int removed = 0;
    for (const char* const* name = kRemoved; *name != NULL; ++name) {
      if (strncmp(environ[i], *name, strlen(*name)) == 0) removed = 1;
    }
    if (!removed) env[used++] = environ[i];
  }
  env[used++] = "TERM=xterm-256color";
  env[used++] = "LC_ALL=C.UTF-8";
  env[used++] = "LUMIVANT_PRINTER=/dev/null";
  for (const char* const* setting = extra; setting != NULL && *setting != NULL; ++setting) {
    env[used++] = (char*)*setting;
  }
  env[used] = NULL;
  return env;
}

static void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= (size_t)written;
  }
}

static void Reply(int master, const char* answer) {
  WriteAll(master, answer, strlen(answer));
}

// Whether `query` ends in output[from, to): each query is answered once, however the output
// was cut into reads.
static int Arrived(const char* query, size_t from, size_t to) {
  const size_t length = strlen(query);
  const size_t start = from >= length ? from - length + 1 : 0;
  return to > start && memmem(g_output + start, to - start, query, length) != NULL;
}

// Answers the queries that arrived in output[from, to).
static void Answer(int master, enum Answers answers, size_t from, size_t to) {
  if (answers == kSilent) return;
  if (answers == kKitty && Arrived("\033_Gi=31,", from, to)) Reply(master, "\033_Gi=31;OK\033\\");
  if (Arrived("\033[16t", from, to)) Reply(master, "\033[6;20;10t");
  if (Arrived("\033[c", from, to))
    Reply(master, answers == kSixel ? "\033[?62;4;22c" : "\033[?62;22c");
}

static long ResidentKib(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* status = fopen(path, "r");
  if (status == NULL) return -1;
  char line[256];
  long kib = -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  }
  fclose(status);
  return kib;
}

// Distinct colour registers a sixel image defines ("#N;2;R;G;B").
static int SixelRegisters(size_t length) {
  char defined[256] = {0};
  int count = 0;
  for (size_t i = 0; i + 1 < length; ++i) {
    if (g_output[i] != '#') continue;
    char* end = NULL;
    const long number = strtol(g_output + i + 1, &end, 10);
    if (end == g_output + i + 1 || strncmp(end, ";2;", 3) != 0 || number < 0 || number > 255) {
      continue;
    }
    if (!defined[number]) ++count;
    defined[number] = 1;
  }
  return count;
}

static pid_t Start(const struct Run* run, int* master) {
  struct winsize size = {.ws_row = 25, .ws_col = 80, .ws_xpixel = 800, .ws_ypixel = 500};
  int slave = -1;
  if (openpty(master, &slave, NULL, NULL, &size) != 0) return -1;
  // Closed on exec: the program gets the terminal as its standard input, output and error only.
  fcntl(*master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  char** env = Environment(run->environment);
  const pid_t pid = fork();
  if (pid == 0) {
    close(*master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    execve(run->argv[0], (char* const*)run->argv, env);
    _exit(127);
  }
  free(env);
  close(slave);
  return pid;
}

static struct Result Measure(const struct Run* run) {
  struct Result result = {0};
  int master = -1;
  const double start = NowMs();
  const pid_t pid = Start(run, &master);
  if (pid < 0) return result;
  if (run->keys != NULL) WriteAll(master, run->keys, strlen(run->keys));
  size_t length = 0;
  int marked = run->marker == NULL ? 0 : -1;
  double marked_at = 0;
  double last_output = start;
  for (;;) {
    const double now = NowMs();
    if (now - start > kRunTimeoutMs) break;
    int wait_ms = 100;
    if (marked == 1 && run->settle_ms > 0) {
      wait_ms = (int)(last_output + run->settle_ms - now);
      if (wait_ms <= 0) break;
    }
    struct pollfd descriptor = {master, POLLIN, 0};
    const int ready = poll(&descriptor, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    const ssize_t got = read(master, g_output + length, kMaxOutput - length);
    if (got <= 0) break;  // EIO: the program has ended
    length += (size_t)got;
    last_output = NowMs();
    Answer(master, run->answers, length - (size_t)got, length);
    if (marked == -1) {
      const size_t marker_length = strlen(run->marker);
      const size_t from =
          length - (size_t)got > marker_length ? length - (size_t)got - marker_length : 0;
      if (memmem(g_output + from, length - from, run->marker, marker_length) != NULL) {
        marked = 1;
        marked_at = last_output;
        result.resident_kib = ResidentKib(pid);
        result.bytes = length;
        if (run->settle_ms <= 0) break;
      }
    }
  }
  const double ended = NowMs();
  kill(pid, SIGTERM);
  // Drained to the end, so that the program is not left blocked on a full terminal.
  for (;;) {
    struct pollfd descriptor = {master, POLLIN, 0};
    if (poll(&descriptor, 1, 2000) <= 0) break;
    char sink[65536];
    if (read(master, sink, sizeof sink) <= 0) break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (run->marker == NULL) {
    result.ms = ended - start;
    result.bytes = length;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    result.ms = marked_at - start;
    if (run->settle_ms > 0) result.bytes = length;
    result.ok = marked == 1;
  }
  result.sixel_registers = SixelRegisters(length);
  return result;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a;
  const double y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Median(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, CompareDoubles);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

enum { kMostRuns = 200 };

// Medians of A and B, run in turn; false when a run missed its marker or failed.
static int Interleaved(const struct Run* a, const struct Run* b, int runs, double* median_a,
                       double* median_b) {
  double times_a[kMostRuns];
  double times_b[kMostRuns];
  for (int i = 0; i < runs; ++i) {
    const struct Result result_a = Measure(a);
    const struct Result result_b = Measure(b);
    if (!result_a.ok || !result_b.ok) return 0;
    times_a[i] = result_a.ms;
    times_b[i] = result_b.ms;
  }
  *median_a = Median(times_a, runs);
  *median_b = Median(times_b, runs);
  return 1;
}

static void Compare(const char* what, const char* name_a, const struct Run* a, const char* name_b,
                    const struct Run* b, int runs) {
  double median_a = 0;
  double median_b = 0;
  if (!Interleaved(a, b, runs, &median_a, &median_b)) {
    printf("%s: not measured (a run missed its marker)\n", what);
    return;
  }
  printf("%s: %s %.2f ms, %s %.2f ms, ratio %.2f\n", what, name_a, median_a, name_b, median_b,
         median_a / median_b);
}

// Two processors for the harness and its programs: the last two it may use.
static void PinToTwoProcessors(void) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  cpu_set_t pinned;
  CPU_ZERO(&pinned);
  int taken = 0;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && taken < 2; --cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &pinned);
      ++taken;
    }
  }
  if (taken == 2) sched_setaffinity(0, sizeof pinned, &pinned);
}

static void TitleBytes(const char* lumivant) {
  const char* const argv[] = {lumivant, NULL};
  const char* const kitty[] = {"KITTY_WINDOW_ID=1", NULL};
  const struct {
    const char* name;
    enum Answers answers;
    const char* const* environment;
  } modes[] = {
      {"character cells (256 colours)", kCharacters, NULL},
      {"sixel", kSixel, NULL},
      {"kitty", kKitty, kitty},
  };
  for (size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
    const struct Run run = {argv, modes[i].environment, NULL, "\033[", modes[i].answers, 300};
    const struct Result result = Measure(&run);
    printf("title bytes, %s: %zu", modes[i].name, result.bytes);
    if (modes[i].answers == kSixel) printf(" (%d colour registers)", result.sixel_registers);
    printf("\n");
  }
}

static void Memory(const char* lumivant, const char* dialog, const char* const* dialog_argv) {
  const char* const argv[] = {lumivant, "--no-title", NULL};
  const struct Run menu = {argv, NULL, " ", "Select:", kCharacters, 0};
  const struct Result own = Measure(&menu);
  printf("resident memory at the main menu: lumivant %ld KiB", own.resident_kib);
  if (dialog != NULL) {
    const struct Run other = {dialog_argv, NULL, NULL, "Cancel", kCharacters, 0};
    printf(", dialog --menu %ld KiB", Measure(&other).resident_kib);
  }
  printf("\n");
}

int main(int argc, char** argv) {
  int runs = 30;
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "--runs") == 0) {
    runs = atoi(argv[2]);
    first = 3;
  }
  if (argc - first < 1 || runs < 1 || runs > kMostRuns) {
    fprintf(stderr, "usage: start_measure [--runs N] LUMIVANT [DIALOG]\n");
    return 2;
  }
  const char* lumivant = argv[first];
  const char* dialog = argc - first > 1 ? argv[first + 1] : NULL;
  signal(SIGPIPE, SIG_IGN);
  PinToTwoProcessors();

  const char* const true_argv[] = {"/bin/true", NULL};
  const struct Run true_run = {true_argv, NULL, NULL, NULL, kCharacters, 0};
  const char* const menu_argv[] = {lumivant, "--no-title", NULL};
  const struct Run menu = {menu_argv, NULL, " ", "Select:", kCharacters, 0};
  Compare("start to the drawn menu", "lumivant --no-title", &menu, "/bin/true", &true_run, runs);

  // The same five lines as the program's main menu.
  const char* const dialog_argv[] = {dialog,      "--menu",
                                     "Main Menu", "0",
                                     "0",         "5",
                                     "D",         "Depth of field charting",
                                     "R",         "Required f/stop & focus point",
                                     "G",         "Guide # calculations",
                                     "C",         "Chart of flash guide numbers",
                                     "Q",         "Quit",
                                     NULL};
  if (dialog != NULL) {
    const struct Run dialog_menu = {dialog_argv, NULL, NULL, "Cancel", kCharacters, 0};
    Compare("start to the drawn menu beside dialog", "lumivant --no-title", &menu, "dialog --menu",
            &dialog_menu, runs);
  } else {
    printf("start to the drawn menu beside dialog: not measured (dialog is not installed)\n");
  }

  const char* const dof_argv[] = {lumivant, "dof", "50", "1.8", "22", "120", NULL};
  const struct Run dof = {dof_argv, NULL, NULL, NULL, kCharacters, 0};
  Compare("lumivant dof 50 1.8 22 120", "lumivant dof", &dof, "/bin/true", &true_run, runs);

  const char* const title_argv[] = {lumivant, NULL};
  const struct Run silent = {title_argv, NULL, "  ", "Select:", kSilent, 0};
  const struct Run answering = {title_argv, NULL, "  ", "Select:", kCharacters, 0};
  Compare("keys typed ahead to the menu, title on", "silent terminal", &silent,
          "answering terminal", &answering, runs);

  const struct Run title = {title_argv, NULL, NULL, "**press any key**", kCharacters, 0};
  const struct Run notice = {menu_argv, NULL, NULL, "press any key", kCharacters, 0};
  Compare("start to the drawn title in character cells", "title", &title, "notice --no-title",
          &notice, runs);

  TitleBytes(lumivant);
  Memory(lumivant, dialog, dialog_argv);
  return 0;
}
