/*
 * Runs a python3 script that writes a text file into a temporary folder, reads the file back as
 * UTF-8 and keeps the UTF-16 result under its page count, so a repeated request costs one map
 * lookup.
 */
#include "bench/support/sample_text.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace bench_support {

namespace {

constexpr size_t kMaxSampleBytes = 64u << 20;

std::u16string Generate(int32_t pages) {
    const test_support::TempFolder folder("kelto-sample");
    const std::string path = (folder.Path() / "sample.txt").string();
    const std::string command =
        std::string("python3 '" KELTO_SAMPLE_GENERATOR "' ") + std::to_string(pages) + " '" + path + "'";
    std::vector<uint8_t> bytes;
    // A page count below 1 never starts the script, and the file is read only after the script has
    // exited with 0.
    if (pages < 1 || std::system(command.c_str()) != 0 || plat::ReadWholeFile(path, kMaxSampleBytes, false, bytes) != 0) {
        return {};
    }
    return plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

const std::u16string& GeneratedSampleText(int32_t pages) {
    static std::mutex mutex;
    static std::map<int32_t, std::u16string> texts;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = texts.find(pages);
    if (found != texts.end()) return found->second;
    // An empty result is kept too, so a failed run is not repeated.
    return texts.emplace(pages, Generate(pages)).first->second;
}

}  // namespace bench_support
