#pragma once
// The abort that marks a broken promise of the code under test, so the fuzzer reports the input;
// the broken check's place goes to the error stream first.

#include <cstdio>
#include <cstdlib>

namespace kelto::fuzz {

inline void Check(bool holds, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (holds) return;
    std::fprintf(stderr, "check failed at %s:%d\n", file, line);
    std::abort();
}

}  // namespace kelto::fuzz
