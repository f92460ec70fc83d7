#pragma once
// The abort that marks a broken promise of the code under test, so the fuzzer reports the input.

#include <cstdlib>

namespace kelto::fuzz {

inline void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace kelto::fuzz
