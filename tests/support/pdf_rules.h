#pragma once
// The straight lines a PDF's page contents draw ("x y m x y l" paths), read from its deflated
// content streams, for tests of where ruled lines land on paper. Coordinates are as written in
// the stream (before the page's transformation); each line keeps the stroke colour set before it
// and the number of the deflated stream it was read from.

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct PdfRule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int stream = 0;
    // The stroke colour's 0x00BBGGRR value; -1 when none was set before the line.
    int64_t colour = -1;
    bool IsVertical() const { return x1 == x2 && y1 != y2; }
    double Top() const { return std::min(y1, y2); }
    double Bottom() const { return std::max(y1, y2); }
};

// Every "m ... l" line of every deflated stream of the file; empty when it cannot be read.
inline std::vector<PdfRule> ReadPdfRules(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<PdfRule> rules;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (inflater == nullptr) return rules;
    const std::regex head(R"(/Filter/FlateDecode/Length (\d+)>>\nstream\n)");
    const std::regex line(R"((-?[\d.]+) (-?[\d.]+) m\n(-?[\d.]+) (-?[\d.]+) l)");
    const std::regex stroke(R"(([\d.]+) ([\d.]+) ([\d.]+) RG\n)");
    int stream = 0;
    for (auto it = std::sregex_iterator(data.begin(), data.end(), head); it != std::sregex_iterator(); ++it) {
        const size_t start = static_cast<size_t>(it->position(0) + it->length(0));
        const size_t length = std::stoul((*it)[1].str());
        if (start + length > data.size()) continue;
        std::string contents;
        size_t written = 0;
        libdeflate_result result = LIBDEFLATE_INSUFFICIENT_SPACE;
        for (size_t room = std::max<size_t>(length * 8, 4096); result == LIBDEFLATE_INSUFFICIENT_SPACE && room <= (64u << 20);
             room *= 4) {
            contents.resize(room);
            result = libdeflate_zlib_decompress(inflater, data.data() + start, length, contents.data(), room, &written);
        }
        if (result != LIBDEFLATE_SUCCESS) continue;
        contents.resize(written);
        // The stroke colours by where they are set.
        std::vector<std::pair<size_t, int64_t>> colours;
        for (auto c = std::sregex_iterator(contents.begin(), contents.end(), stroke); c != std::sregex_iterator(); ++c) {
            const auto channel = [&](int i) { return static_cast<int64_t>(std::stod((*c)[i].str()) * 255 + 0.5); };
            colours.emplace_back(static_cast<size_t>(c->position(0)), channel(1) | channel(2) << 8 | channel(3) << 16);
        }
        size_t next = 0;
        int64_t colour = -1;
        for (auto l = std::sregex_iterator(contents.begin(), contents.end(), line); l != std::sregex_iterator(); ++l) {
            while (next < colours.size() && colours[next].first < static_cast<size_t>(l->position(0))) colour = colours[next++].second;
            rules.push_back({std::stod((*l)[1].str()), std::stod((*l)[2].str()), std::stod((*l)[3].str()),
                             std::stod((*l)[4].str()), stream, colour});
        }
        ++stream;
    }
    libdeflate_free_decompressor(inflater);
    return rules;
}

}  // namespace test_support
