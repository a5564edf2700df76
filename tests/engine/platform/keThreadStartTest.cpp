// Starting a thread when memory has run out fails one way, std::system_error,
// even when nothing is left for the error's text: a std::bad_alloc passed the
// callers' handlers by, and whoever waited for the thread waited for ever.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <new>
#include <system_error>

#include "platform/keThreadStart.h"

namespace {

/// Under a limit on the address space, takes every block the heap still
/// gives, down to the smallest; never freed (the process ends).
[[maybe_unused]] void TakeAllMemory() {
  for (size_t size : {size_t{1} << 20, size_t{4096}, size_t{16}})
    while (void* block = std::malloc(size)) {
      // Seen by the compiler as used, so that the allocation is made.
      asm volatile("" : : "r"(block) : "memory");
    }
}

TEST(StartThread, WithNoMemoryLeftItFailsAsTheSystemRefusing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need the address space that the limit takes away";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct rlimit limit {};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = 512u << 20;
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
        TakeAllMemory();
        int code = 3;
        try {
          kePlatform::StartThread([] {}).join();
          code = 4;  // started after all: nothing shown either way
        } catch (const std::system_error& error) {
          code = error.code() == std::errc::not_enough_memory ? 0 : 5;
        } catch (const std::bad_alloc&) {
          code = 1;
        }
        std::_Exit(code);
      },
      testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
