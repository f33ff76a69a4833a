// Replaces malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign
// and every global operator new of the benchmark binary with versions that
// count each call and forward to glibc's own allocator (__libc_malloc and
// its family), so that an allocation anywhere, in the library, in
// libstdc++ or in libc, is counted.  Shared state: the counter.
#include "alloc_count.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
// glibc's allocator under its internal names. Calling plain malloc from the replacements below
// would land in the replacement again and recurse without end.
void *__libc_malloc(std::size_t size) noexcept;
void *__libc_calloc(std::size_t count, std::size_t size) noexcept;
void *__libc_realloc(void *block, std::size_t size) noexcept;
void *__libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void *block) noexcept;
}

namespace temprix_bench {
namespace {

// constinit rules out a runtime initialiser: malloc can run before this file's initialisers would,
// and a late one would set the counts taken so far back to 0.
constinit std::atomic<std::uint64_t> g_allocations{0};

// Relaxed order is enough because the counter guards no other data; the atomic add alone keeps
// simultaneous calls from losing a count.
void count() noexcept { g_allocations.fetch_add(1, std::memory_order_relaxed); }

// Backs every operator new below. Alignment 0 means none was asked for and takes the malloc
// branch; 64 exceeds alignof(std::max_align_t), 16 on x86-64, and goes to __libc_memalign. Failed
// attempts count too, since count() comes first.
void *allocate_or_throw(std::size_t size, std::size_t alignment) {
  count();
  // operator new must return a non-null pointer even for 0 bytes, and a null from the allocator is
  // taken for failure below.
  if (size == 0) size = 1;
  void *block = alignment <= alignof(std::max_align_t)
                    ? __libc_malloc(size)
                    : __libc_memalign(alignment, size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

std::uint64_t allocations_so_far() noexcept {
  return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace temprix_bench

using temprix_bench::allocate_or_throw;

extern "C" {

void *malloc(std::size_t size) noexcept {
  temprix_bench::count();
  return __libc_malloc(size);
}

// The product is left to glibc, which fails on overflow instead of returning a short block.
void *calloc(std::size_t count, std::size_t size) noexcept {
  temprix_bench::count();
  return __libc_calloc(count, size);
}

// Counts calls, not new blocks: a realloc that shrinks or grows in place adds 1 too.
void *realloc(void *block, std::size_t size) noexcept {
  temprix_bench::count();
  return __libc_realloc(block, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  temprix_bench::count();
  return __libc_memalign(alignment, size);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept {
  temprix_bench::count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept {
  temprix_bench::count();
  // With 8-byte pointers, 4 fails the first test and 24 the second (24 & 23 is 16). Errors come
  // back as the result, and *out stays untouched.
  if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void *block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

// Frees are not counted, so the difference of two readings is the number of allocation calls
// between them.
void free(void *block) noexcept { __libc_free(block); }

}  // extern "C"

void *operator new(std::size_t size) { return allocate_or_throw(size, 0); }
void *operator new[](std::size_t size) { return allocate_or_throw(size, 0); }
void *operator new(std::size_t size, std::align_val_t a) {
  return allocate_or_throw(size, static_cast<std::size_t>(a));
}
void *operator new[](std::size_t size, std::align_val_t a) {
  return allocate_or_throw(size, static_cast<std::size_t>(a));
}
// The bad_alloc must be caught here: leaving a noexcept function, it would end the process.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try { return allocate_or_throw(size, 0); } catch (...) { return nullptr; }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  try { return allocate_or_throw(size, 0); } catch (...) { return nullptr; }
}
void *operator new(std::size_t size, std::align_val_t a, const std::nothrow_t &) noexcept {
  try { return allocate_or_throw(size, static_cast<std::size_t>(a)); } catch (...) { return nullptr; }
}
void *operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t &) noexcept {
  try { return allocate_or_throw(size, static_cast<std::size_t>(a)); } catch (...) { return nullptr; }
}

// Blocks from __libc_malloc and __libc_memalign are both released by __libc_free, so every form of
// delete can ignore its size and alignment.
void operator delete(void *block) noexcept { __libc_free(block); }
void operator delete[](void *block) noexcept { __libc_free(block); }
void operator delete(void *block, std::size_t) noexcept { __libc_free(block); }
void operator delete[](void *block, std::size_t) noexcept { __libc_free(block); }
void operator delete(void *block, std::align_val_t) noexcept { __libc_free(block); }
void operator delete[](void *block, std::align_val_t) noexcept { __libc_free(block); }
void operator delete(void *block, std::size_t, std::align_val_t) noexcept { __libc_free(block); }
void operator delete[](void *block, std::size_t, std::align_val_t) noexcept { __libc_free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { __libc_free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { __libc_free(block); }
void operator delete(void *block, std::align_val_t, const std::nothrow_t &) noexcept { __libc_free(block); }
void operator delete[](void *block, std::align_val_t, const std::nothrow_t &) noexcept { __libc_free(block); }
