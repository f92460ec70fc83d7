#pragma once
// The Japanese sample text that the shared generator writes, by default for 1,000 pages, so
// that figures compare across benchmarks; other page counts for the benchmarks that show how
// a figure grows with the text.

#include <cstdint>
#include <string>

namespace bench_support {

// The page count of the default sample text.
constexpr int32_t kSamplePages = 1000;

// Generated once per program and page count; empty when python3 or the generator cannot be run.
const std::u16string& GeneratedSampleText(int32_t pages = kSamplePages);

}  // namespace bench_support
