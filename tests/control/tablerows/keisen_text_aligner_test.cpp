#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/tablerows/keisen_text_aligner.h"
#include "control/textstore/code48_item.h"
#include "tests/control/tablerows/keisen_align_row_fake.h"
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

std::vector<KeisenColumnRange> WantedRanges(std::initializer_list<std::pair<int16_t, int16_t>> list) {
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
        {"ab|", "[0-20]ab|#"},   // a closing 10 becomes 14
        {"ab~", "[0-20]ab|~"},   // 11 stays, no row end
        {"ab^", "[0-20]ab|^"},   // 12 likewise
        {"ab__|", "[0-20]ab|#"},  // the trailing blanks go, the 10 where they began
        {"___|", "[0-20]#"},      // blanks only: no code 10
        {"", "[0-20]#"},          // an empty row gets its row end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        AlignerRow r(c.before);
        auto ranges = WantedRanges({{0, 20}});
        EXPECT_EQ(r.aligner.AlignToRanges(ranges), 1);
        EXPECT_EQ(r.Read(), c.after);
        EXPECT_TRUE(r.aligner.HasChanged());
    }
}

// Edits planned left to right replay from the row's end: position 1 still names the same
// character when its edit runs after the one at 3.
TEST(KeisenTextAlignerTest, ReplaysFromTheRowsEnd) {
    AlignerRow r("abcd");
    CKeisenRowEditList list;
    list.EmitAt(keisen_edit::kBreak, 1);
    list.EmitAt(keisen_edit::kTab, 3);
    list.EmitDelete(2, 0);  // nothing for a count of 0
    list.EmitBlanks(2, 0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(r.aligner.ApplyEdits(list, true), 1);
    EXPECT_EQ(r.Read(), "a|bc>d");
    EXPECT_EQ(r.row.Notes, 2);
    EXPECT_EQ(r.row.Shifts, 0);
}

// Two columns: the second column's edits come first in the list.
TEST(KeisenTextAlignerTest, BuildsTheSecondColumnsEditsFirst) {
    AlignerRow r("ab__cd|");
    auto ranges = WantedRanges({{0, 8}, {8, 20}});
    CKeisenRowEditList list;
    ASSERT_EQ(r.aligner.BuildEdits(ranges, list), 1);
    int32_t firstItem = -1, secondItem = -1;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list[i].Kind != keisen_edit::kNewCell) continue;
        (list[i].Value == 8 ? secondItem : firstItem) = i;
    }
    EXPECT_LT(secondItem, firstItem);
    EXPECT_EQ(ranges[0].Next & 0xFFFF, 8);
    EXPECT_EQ(ranges[1].Next & 0xFFFF, 20);
    EXPECT_EQ(r.aligner.ApplyEdits(list, false), 1);
    EXPECT_EQ(r.Read(), "[0-8]ab|[8-20]cd|#");
}

// A deletion over a protected field item is refused before anything changes.
TEST(KeisenTextAlignerTest, RefusesToDeleteAProtectedItem) {
    AlignerRow r("ab___|");
    r.row.Protected.insert(3);
    auto ranges = WantedRanges({{0, 20}});
    EXPECT_EQ(r.aligner.AlignToRanges(ranges), 0);
    EXPECT_EQ(r.aligner.GetError(), CKeisenTextAligner::kErrorProtected);
    EXPECT_EQ(r.Read(), "ab___|");
    EXPECT_FALSE(r.aligner.HasChanged());
}

TEST(KeisenTextAlignerTest, PlannersNeedWantedRanges) {
    AlignerRow r("[0-8]ab[8-20]cd#");
    std::vector<KeisenColumnRange> none;
    CKeisenRowEditList list;
    EXPECT_EQ(r.aligner.PlanColumns(none, list), 0);
    EXPECT_EQ(r.aligner.GetError(), CKeisenTextAligner::kErrorRanges);
    EXPECT_EQ(r.aligner.PlanRow(none, list), 0);
    EXPECT_EQ(r.aligner.GetError(), CKeisenTextAligner::kErrorRow);
    EXPECT_EQ(r.aligner.BuildEdits(none, list), 0);
    EXPECT_EQ(r.aligner.GetError(), CKeisenTextAligner::kErrorRanges);
    EXPECT_TRUE(list.IsEmpty());
}

// A first wanted range of (0, 0) puts an empty cell item first; every cell goes with its text.
TEST(KeisenTextAlignerTest, EmptyFirstRangeReplacesEveryEmptyCell) {
    // Cells that hold text keep it: the row keeps its cells.
    for (const auto& [row, aligned] : {std::pair{"[0-8]__[8-20]|#", "[0-0]#"}, std::pair{"[0-8]ab[8-20]cd#", "[0-8]ab[8-20]cd#"}}) {
        AlignerRow r(row);
        auto ranges = WantedRanges({{0, 0}});
        EXPECT_EQ(r.aligner.ApplyColumns(ranges), 1);
        EXPECT_EQ(r.Read(), aligned) << row;
    }
}

// A cell that ends before the wanted range goes when it holds no text, and stays as it is when
// it holds some; the next cell takes the range, with its text before the range.
TEST(KeisenTextAlignerTest, ACellBeforeTheWantedRangeGoesOnlyWithoutText) {
    for (const auto& [row, aligned] :
         {std::pair{"[0-8]__[8-20]cd#", "[10-20]cd|#"}, std::pair{"[0-8]ab[8-20]cd#", "[0-8]ab[10-20]cd|#"},
          std::pair{"[0-8]__[8-20]cd|#", "[10-20]cd|#"}}) {
        AlignerRow r(row);
        auto ranges = WantedRanges({{10, 20}});
        EXPECT_EQ(r.aligner.ApplyColumns(ranges), 1);
        EXPECT_EQ(r.Read(), aligned) << row;
    }
}

// Splitting a cell: the second wanted range inside it gets a copy of its cell item before its
// text, and the first range's text is closed.
TEST(KeisenTextAlignerTest, SplitsACellIntoTwoRanges) {
    AlignerRow r("[0-20]abcd#");
    auto ranges = WantedRanges({{0, 4}, {4, 20}});
    EXPECT_EQ(r.aligner.ApplyColumns(ranges), 1);
    EXPECT_EQ(r.Read(), "[0-4]ab|[4-20]cd|#");
}

// A split whose new line stands over a character: the character opens the next range's text.
TEST(KeisenTextAlignerTest, ASplitKeepsTheCharacterUnderTheNewLine) {
    AlignerRow r("[0-20]abcd#");
    auto ranges = WantedRanges({{0, 4}, {6, 20}});
    EXPECT_EQ(r.aligner.ApplyColumns(ranges), 1);
    EXPECT_EQ(r.Read(), "[0-4]ab|[6-20]cd|#");
}

// Merging two cells into one wanted range: the second cell item goes, blanks stand for the gap.
TEST(KeisenTextAlignerTest, MergesCellsIntoOneRange) {
    AlignerRow r("[0-8]ab[8-20]cd#");
    auto ranges = WantedRanges({{0, 20}});
    EXPECT_EQ(r.aligner.ApplyRowRanges(ranges), 1);
    EXPECT_EQ(r.Read(), "[0-20]ab__cd|#");
}

// Removing all cells keeps the texts apart by blanks and turns the closing 14 into a 10.
TEST(KeisenTextAlignerTest, RemovesEveryCell) {
    AlignerRow r("[0-8]ab[8-20]cd#");
    EXPECT_EQ(r.aligner.ApplyCellRemoval(), 1);
    EXPECT_EQ(r.Read(), "ab__cd|");
}

// Cell items from the text that claim half positions beyond the row stand at its end: removing
// the cells adds no more blanks than the row has half positions.
TEST(KeisenTextAlignerTest, CellsBeyondTheRowStayInIt) {
    AlignerRow r("[0-2]a[30000-30002]b[40000-65535]c#");
    std::vector<KeisenColumnRange> cells;
    ASSERT_EQ(r.aligner.ReadCells(cells), 1);
    ASSERT_EQ(cells.size(), 3u);
    for (const KeisenColumnRange& cell : cells) {
        EXPECT_GE(cell.Start, 0);
        EXPECT_LE(cell.End, test::FakeAlignRow::kHalves);
    }
    EXPECT_EQ(r.aligner.ApplyCellRemoval(), 1);
    EXPECT_LE(r.Read().size(), static_cast<size_t>(test::FakeAlignRow::kHalves) + 4);
}

// Half positions are 16-bit: a line of more characters than they can count is no row.
TEST(KeisenTextAlignerTest, RefusesARowTooWideForHalfPositions) {
    AlignerRow r("ab|");
    for (const int32_t advance : {16384, 0x7FFFFFFF}) {
        r.row.Advance = advance;
        EXPECT_EQ(r.aligner.BindRow(0, 0, true), 0);
        EXPECT_EQ(r.aligner.GetError(), CKeisenTextAligner::kErrorRow);
    }
    r.row.Advance = 16383;
    EXPECT_EQ(r.aligner.BindRow(0, 0, true), 1);
    EXPECT_EQ(r.aligner.GetHalfCount(), 32766);
}

// Aligning a row's text in its column: the blank runs at both ends go, blanks are added on the
// side the mode asks for (none after a text that ends in a line end).
TEST(KeisenTextAlignerTest, AlignsTextInsideItsColumn) {
    const struct {
        const char* before;
        int32_t mode;
        const char* after;
    } cases[] = {
        {"_ab__|", 0, "ab|"},
        {"_ab__|", 1, "____ab|"},
        {"_ab__|", 2, "________ab|"},
        {"_ab__|", 7, "ab|"},
        {"_ab", 0, "ab________"},
        {"_ab", 1, "____ab____"},
        {"|", 1, "|"},
        {"___|", 2, "___|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " mode " + std::to_string(c.mode));
        AlignerRow r(c.before);
        EXPECT_EQ(r.aligner.AlignInColumns(c.mode, 0, 20), 1);
        EXPECT_EQ(r.Read(), c.after);
    }
}

// The clipboard's element queries hold the draw lock only while they read the line.
TEST(KeisenTextAlignerTest, FindsTheElementAtAHalfPosition) {
    AlignerRow r("abc|");
    int32_t first = 0, last = 0;
    EXPECT_EQ(r.aligner.ElementAt(2), 1);
    EXPECT_EQ(r.aligner.ElementRangeAt(2, first, last), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(r.row.Locks(), 0);
}

}  // namespace
}  // namespace vlk
