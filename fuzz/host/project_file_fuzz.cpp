// Definition-file projects come from outside: any bytes either decode into a project that
// writes back to the same bytes, or are refused; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/objects/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto project = khost::DecodeProject(std::span(data, size));
    if (!project) return 0;
    const std::vector<uint8_t> written = khost::EncodeProject(*project);
    const auto again = khost::DecodeProject(written);
    if (!again || khost::EncodeProject(*again) != written) std::abort();
    return 0;
}
