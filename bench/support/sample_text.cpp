#include "bench/support/sample_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace bench_support {

namespace {

constexpr size_t kMaxSampleBytes = 64u << 20;
constexpr char kPages[] = "1000";

std::u16string Generate() {
    const test_support::TempFolder folder("kelto-sample");
    const std::string path = (folder.Path() / "sample.txt").string();
    const std::string command = std::string("python3 '" KELTO_SAMPLE_GENERATOR "' ") + kPages + " '" + path + "'";
    std::vector<uint8_t> bytes;
    if (std::system(command.c_str()) != 0 || plat::ReadWholeFile(path, kMaxSampleBytes, false, bytes) != 0) {
        return {};
    }
    return plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

const std::u16string& GeneratedSampleText() {
    static const std::u16string text = Generate();
    return text;
}

}  // namespace bench_support
