#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/keisen/rows/keisen_text_aligner.h"
#include "control/textstore/code48_item.h"
#include "tests/control/keisen/rows/keisen_align_row_fake.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

// Rows are written as patterns: "[f-e]" a cell item over half positions f..e, '|' code 10,
// '~' code 11, '^' code 12, '#' the row-end code 14, '>' a tab, '_' a blank.
char16_t UnitOf(char c) {
    switch (c) {
    case '|': return 10;
    case '~': return 11;
    case '^': return 12;
    case '#': return 14;
    case '>': return 9;
    case '_': return 32;
    default: return static_cast<char16_t>(c);
    }
}

// A one-row document written from a pattern, with its aligner bound.
class AlignerRow {
public:
    explicit AlignerRow(const std::string& pattern) : row(document.Body()) { Write(pattern); }

    void Write(const std::string& pattern) {
        CTextStore& body = document.Body();
        CCode48Item items(&body);
        for (size_t i = 0; i < pattern.size(); ++i) {
            const int32_t end = body.GetCount() - 1;
            if (pattern[i] == '[') {
                const size_t close = pattern.find(']', i);
                const std::string range = pattern.substr(i + 1, close - i - 1);
                const size_t dash = range.find('-');
                ASSERT_EQ(items.Insert(end, static_cast<uint16_t>(std::stoi(range.substr(0, dash))),
                                       static_cast<uint16_t>(std::stoi(range.substr(dash + 1))), 255, 0, 0, nullptr,
                                       nullptr),
                          12);
                i = close;
            } else {
                const char16_t unit = UnitOf(pattern[i]);
                ASSERT_EQ(body.InsertChars(end, 1, &unit), 1);
            }
        }
        ASSERT_EQ(aligner.BindSource(row, 0), 1);
        ASSERT_EQ(aligner.BindRow(0, test::FakeAlignRow::kHalves, false), 1);
    }

    std::string Read() {
        CTextStore& body = document.Body();
        CCode48Item items(&body);
        std::string out;
        for (int32_t p = 0; p < body.GetCount() - 1;) {
            if (items.IsCode48At(p)) {
                out += "[" + std::to_string(items.GetValue1(p)) + "-" + std::to_string(items.GetValue2(p)) + "]";
                p += items.GetLength(p);
                continue;
            }
            const char16_t unit = body.GetChar(p++);
            const std::string marks = "|~^#>_";
            char c = static_cast<char>(unit);
            for (char m : marks) {
                if (UnitOf(m) == unit) c = m;
            }
            out += c;
        }
        return out;
    }

    test::TestDocument document;
    test::FakeAlignRow row;
    CKeisenTextAligner aligner;
};

std::vector<KeisenColumnRange> Ranges(std::initializer_list<std::pair<int16_t, int16_t>> list) {
    std::vector<KeisenColumnRange> ranges;
    for (auto [start, end] : list) ranges.push_back({start, end, 0, 0});
    return ranges;
}

// The row's text is rewritten to one column: a cell item opens it, its text closes with a code
// 10 (trailing blanks dropped), and the row ends in the row-end code unless it ends in 11 or 12.
TEST(KeisenTextAlignerTest, AlignsARowToOneColumn) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"ab|", "[0-40]ab|#"},   // a closing 10 becomes 14
        {"ab~", "[0-40]ab|~"},   // 11 stays, no row end
        {"ab^", "[0-40]ab|^"},   // 12 likewise
        {"ab__|", "[0-40]ab|#"},  // the trailing blanks go, the 10 where they began
        {"___|", "[0-40]#"},      // blanks only: no code 10
        {"", "[0-40]#"},          // an empty row gets its row end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        AlignerRow r(c.before);
        auto ranges = Ranges({{0, 40}});
        EXPECT_EQ(r.aligner.AlignToRanges(ranges), 1);
        EXPECT_EQ(r.Read(), c.after);
        EXPECT_TRUE(r.aligner.HasChanged());
    }
}

}  // namespace
}  // namespace vlk
