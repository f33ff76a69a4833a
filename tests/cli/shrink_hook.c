/* A preloaded library for tests/cli/shrink_test.py: it makes a file shrink
 * between the tool's open and its first read, the same way every run.
 * TEMPRIX_TEST_SHRINK=PATH:SIZE names the file and the size to cut it to;
 * the first read(2) or pread(2) of a descriptor open on PATH truncates it
 * before it reads, and every other read of it waits until that is done, so
 * that no thread reads the file as it was.  Without the variable, or on
 * other files, the calls pass straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

/* The build hides symbols by default; these must take the libc ones' place. */
#define INTERPOSED __attribute__((visibility("default")))

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* The next definition of a symbol, as an untyped address: dlsym's
 * object pointer goes to a function pointer through memcpy (POSIX). */
static void *next_symbol(const char *name) { return dlsym(RTLD_NEXT, name); }
static int done;

/* Whether fd is open on the file to shrink; then the shrink is done. */
static void shrink_if_named(int fd) {
  const char *setting = getenv("TEMPRIX_TEST_SHRINK");
  if (setting == NULL) return;
  const char *colon = strrchr(setting, ':');
  if (colon == NULL) return;
  char link[64], target[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n < 0) return;
  target[n] = '\0';
  const size_t path_length = (size_t)(colon - setting);
  if (strlen(target) != path_length || memcmp(target, setting, path_length) != 0) return;
  pthread_mutex_lock(&lock);
  if (!done) {
    if (truncate(target, (off_t)strtoll(colon + 1, NULL, 10)) != 0) {
      perror("shrink_hook: truncate");
      abort();
    }
    done = 1;
  }
  pthread_mutex_unlock(&lock);
}

INTERPOSED ssize_t read(int fd, void *buffer, size_t n) {
  static ssize_t (*real)(int, void *, size_t);
  if (real == NULL) {
    void *symbol = next_symbol("read");
    memcpy(&real, &symbol, sizeof real);
  }
  shrink_if_named(fd);
  return real(fd, buffer, n);
}

INTERPOSED ssize_t pread(int fd, void *buffer, size_t n, off_t offset) {
  static ssize_t (*real)(int, void *, size_t, off_t);
  if (real == NULL) {
    void *symbol = next_symbol("pread");
    memcpy(&real, &symbol, sizeof real);
  }
  shrink_if_named(fd);
  return real(fd, buffer, n, offset);
}

INTERPOSED ssize_t pread64(int fd, void *buffer, size_t n, off_t offset) {
  static ssize_t (*real)(int, void *, size_t, off_t);
  if (real == NULL) {
    void *symbol = next_symbol("pread64");
    memcpy(&real, &symbol, sizeof real);
  }
  shrink_if_named(fd);
  return real(fd, buffer, n, offset);
}
