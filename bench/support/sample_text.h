#pragma once
// The Japanese sample text that the shared generator writes for 1,000 pages, so that figures
// compare across benchmarks.

#include <string>

namespace bench_support {

// Generated once per program; empty when python3 or the generator cannot be run.
const std::u16string& GeneratedSampleText();

}  // namespace bench_support
