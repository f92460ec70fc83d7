// Replays a fuzz target's corpus without libFuzzer: every file, a spread of its prefixes
// (truncated input) and a spread of single-byte corruptions. Used by the ordinary test build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr size_t kVariantsPerFile = 64;

void Run(const std::vector<uint8_t>& bytes) {
    // Copy so that reads past the end are caught by the sanitizers.
    std::vector<uint8_t> copy(bytes);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

void ReplayFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Run(bytes);
    if (bytes.empty()) return;
    const size_t step = std::max<size_t>(1, bytes.size() / kVariantsPerFile);
    for (size_t cut = 0; cut < bytes.size(); cut += step) {
        Run(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    for (size_t at = 0; at < bytes.size(); at += step) {
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, static_cast<uint8_t>(bytes[at] ^ 0x80)}) {
            std::vector<uint8_t> corrupt(bytes);
            corrupt[at] = value;
            Run(corrupt);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root)) {
            std::vector<std::filesystem::path> paths;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) paths.push_back(entry.path());
            }
            std::sort(paths.begin(), paths.end());
            for (const auto& p : paths) { ReplayFile(p); ++files; }
        } else if (std::filesystem::is_regular_file(root)) {
            ReplayFile(root);
            ++files;
        }
    }
    Run({});
    std::printf("replayed %zu corpus files\n", files);
    return files > 0 ? 0 : 1;
}
