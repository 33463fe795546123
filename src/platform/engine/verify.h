// PD_VERIFY(condition, message): a rule of the engine that every change must keep. When it
// fails, the program writes "internal error: MESSAGE" with the place and the condition to
// standard error and aborts, since going on would corrupt the tree (a lookup reading freed
// memory, parts made out of their creation order). The message is only built on failure.
//
// PD_VERIFY is checked in every build. PD_VERIFY_IN_TESTS is checked where asserts are kept
// (the test and sanitizer builds) and compiled out of a plain release build, for the checks
// whose cost would show there (they walk what was just built).
#pragma once

#include <string_view>

[[noreturn]] void VerifyFailed(const char* file, int line, const char* condition,
                               std::string_view message);

#define PD_VERIFY(condition, message)                            \
  do {                                                           \
    if (!(condition)) [[unlikely]] {                             \
      ::VerifyFailed(__FILE__, __LINE__, #condition, (message)); \
    }                                                            \
  } while (false)

#ifdef NDEBUG
inline constexpr bool kVerifyInTests = false;
#define PD_VERIFY_IN_TESTS(condition, message) \
  do {                                         \
  } while (false)
#else
inline constexpr bool kVerifyInTests = true;
#define PD_VERIFY_IN_TESTS(condition, message) PD_VERIFY(condition, message)
#endif
