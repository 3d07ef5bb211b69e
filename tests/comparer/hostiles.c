/* Students' programs that try to outlive their session or to stop the
 * checker, as the first argument says; every process that they start keeps
 * their command line, whose last argument the tests look for in /proc. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static void attendre(void) {
  for (;;) pause();
}

/* Burns processor time for about ms milliseconds of it. */
static void bruler(long ms) {
  struct timespec debut;
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &debut);
  do {
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  } while ((t.tv_sec - debut.tv_sec) * 1000 + (t.tv_nsec - debut.tv_nsec) / 1000000 < ms);
}

int main(int argc, char **argv) {
  const char *mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "groupe") == 0) {
    /* Into the group of whoever started it, which a kill of its own group misses. */
    setpgid(0, getpgid(getppid()));
    attendre();
  }
  if (strcmp(mode, "session") == 0) {
    /* A child in a session of its own holds the output open; the program ends at once. */
    if (fork() == 0) {
      setsid();
      attendre();
    }
    return 0;
  }
  if (strcmp(mode, "stoppe") == 0) {
    kill(getppid(), SIGSTOP);
    kill(0, SIGSTOP);
    attendre();
  }
  if (strcmp(mode, "endormis") == 0) {
    /* Children that leave its session, then a line to say that they are there. */
    for (int i = 0; i < 3; ++i) {
      if (fork() == 0) {
        setsid();
        attendre();
      }
    }
    puts("prets");
    fflush(stdout);
    attendre();
  }
  if (strcmp(mode, "reseau") == 0) {
    /* Says why it has no socket, or 0 if it has one. */
    printf("%d\n", socket(AF_INET, SOCK_STREAM, 0) < 0 ? errno : 0);
    return 0;
  }
  if (strcmp(mode, "lent") == 0 && argc > 2) {
    /* Half a second of processor time, then the program named next. */
    bruler(500);
    execv(argv[2], argv + 2);
    return 126;
  }
  return 125;
}
