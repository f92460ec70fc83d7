// Re-layout after edits: how many lines a keystroke rebuilds in a long text, that the lines
// after it keep their content and carry the shifted positions, that edits which change the
// number of lines give the same layout as laying the text out afresh, and the refused changes.

#include "control/layout/line_relayout.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "platform/util/byte_order.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/layout/line_building_fixture.h"

namespace vlk::testing {
namespace {

// 10 full-width characters fit a line; a paragraph of 15 and its break takes two lines.
constexpr int32_t kParagraphChars = 15;
constexpr int32_t kParagraphUnits = kParagraphChars + 1;
constexpr int32_t kParagraphs = 5000;
constexpr int32_t kMiddleParagraph = kParagraphs / 2;

struct LineView {
    int32_t Start;
    uint32_t ParagraphStart;
    int32_t Y;
    bool operator==(const LineView&) const = default;
};

std::vector<LineView> ViewOf(CALineTable& table) {
    std::vector<LineView> lines;
    for (int32_t i = 0; i < table.LineCount(); ++i) {
        const CALayoutLine& line = *table.GetLine(i);
        lines.push_back({line.StartPos(), line.Flags & line_flag::kParagraphStart, line.Y});
    }
    return lines;
}

class LineRelayoutTest : public LineBuildingTest {
protected:
    void SetUpParagraphs(int32_t count) {
        std::u16string text;
        for (int32_t i = 0; i < count; ++i) text += Kana(kParagraphChars) + u"\n";
        SetText(text);
        ASSERT_EQ(relayout.LayoutAll(), 1);
        // The last line holds the end of the text alone.
        ASSERT_EQ(table.LineCount(), 2 * count + 2);
        for (int32_t i = 0; i < table.LineCount(); ++i) table.GetLine(i)->RepaintState = 0;
    }

    // Inserts text at pos, which lies in line, and re-lays out.
    int Insert(int32_t line, int32_t pos, const std::u16string& text) {
        const auto n = static_cast<int32_t>(text.size());
        EXPECT_EQ(store.InsertChars(pos, n, text.data()), n);
        return relayout.TextChanged(line, pos, n);
    }
    int Remove(int32_t line, int32_t pos, int32_t n) {
        EXPECT_EQ(store.DeleteChars(pos, n), n);
        return relayout.TextChanged(line, pos, -n);
    }

    // The layout of the current text built from nothing in a second table.
    std::vector<LineView> FreshLayout() {
        CALineTable fresh{nullptr, nullptr};
        EXPECT_EQ(fresh.Reset(0), 1);
        fresh.BindText(&store, &fields);
        fresh.BindBuilding(context.get(), &measure, &rules);
        CALineRelayout freshRelayout(fresh);
        EXPECT_EQ(freshRelayout.LayoutAll(), 1);
        return ViewOf(fresh);
    }

    CALineRelayout relayout{table};
};

TEST_F(LineRelayoutTest, OneKeystrokeRebuildsOnlyTheLinesItReaches) {
    SetUpParagraphs(kParagraphs);
    const int32_t firstLine = 2 * kMiddleParagraph;  // the paragraph's first line, 10 characters
    const int32_t paragraphStart = kMiddleParagraph * kParagraphUnits;
    struct Case {
        const char* name;
        int32_t line;
        int32_t pos;
        int32_t count;  // inserted (> 0) or removed (< 0)
        int32_t rebuilt;
    };
    const Case cases[] = {
        // The line before is rebuilt too: it could take text back.
        {"type into a paragraph's short last line", firstLine + 1, paragraphStart + 12, 1, 2},
        {"delete in a paragraph's short last line", firstLine + 1, paragraphStart + 12, -1, 2},
        // The full first line passes one character on to the next line, which is rebuilt.
        {"type into a full line", firstLine, paragraphStart + 3, 1, 3},
        {"delete in a full line", firstLine, paragraphStart + 3, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpParagraphs(kParagraphs);
        const std::vector<LineView> before = ViewOf(table);

        const int ok = c.count > 0 ? Insert(c.line, c.pos, Kana(c.count)) : Remove(c.line, c.pos, -c.count);
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(relayout.LinesRebuilt(), c.rebuilt);
        ASSERT_EQ(table.LineCount(), static_cast<int32_t>(before.size()));
        // Lines after the rebuilt ones were neither rebuilt nor moved, and carry the shift.
        for (int32_t far : {firstLine + 2, firstLine + 3, 7001, 9999, 10001}) {
            SCOPED_TRACE(far);
            const CALayoutLine& line = *table.GetLine(far);
            EXPECT_EQ(line.RepaintState, 0);
            EXPECT_EQ(line.StartPos(), before[static_cast<size_t>(far)].Start + c.count);
            EXPECT_EQ(line.Y, before[static_cast<size_t>(far)].Y);
        }
        EXPECT_EQ(table.GetLine(firstLine - 3)->RepaintState, 0);
        EXPECT_EQ(ViewOf(table), FreshLayout());
    }
}

TEST_F(LineRelayoutTest, EditsThatChangeTheLineCountMatchAFreshLayout) {
    const int32_t start = 3 * kParagraphUnits;  // paragraph 3, lines 6 and 7
    struct Case {
        const char* name;
        int32_t line;
        int32_t pos;
        std::u16string inserted;  // empty: remove `removed` units
        int32_t removed;
        int32_t rebuilt;  // up to the first line that stays as it was
    };
    const Case cases[] = {
        {"a paragraph break splits a paragraph", 6, start + 4, u"\n", 0, 4},
        {"a paragraph break after a full line", 6, start + 10, u"\n", 0, 3},
        {"a long insertion adds lines", 7, start + 12, Kana(25), 0, 4},
        {"removing a break joins two paragraphs", 7, start + kParagraphChars, {}, 1, 3},
        {"removing text across lines and paragraphs", 6, start + 2, {}, 2 * kParagraphUnits + 3, 3},
        {"an edit in the first line", 0, 1, Kana(4), 0, 2},
        {"an insertion before the end of the text", 19, 10 * kParagraphUnits - 1, u"\n\n", 0, 4},
        {"typing past the last line", 20, 10 * kParagraphUnits, Kana(25), 0, 4},
        {"removing the last paragraph", 18, 9 * kParagraphUnits, {}, kParagraphUnits, 2},
        {"removing all text", 0, 0, {}, 10 * kParagraphUnits, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpParagraphs(10);
        const int ok = c.inserted.empty() ? Remove(c.line, c.pos, c.removed) : Insert(c.line, c.pos, c.inserted);
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(relayout.LinesRebuilt(), c.rebuilt);
        EXPECT_EQ(ViewOf(table), FreshLayout());
        EXPECT_EQ(table.LastLaidOutLine, table.LineCount() - 2);
        EXPECT_TRUE(table.GetLine(table.LineCount() - 2)->Flags & line_flag::kLastLine);
    }
}

TEST_F(LineRelayoutTest, ChangesOutsideTheLaidOutTextAreRefused) {
    SetUpParagraphs(4);
    const std::vector<LineView> before = ViewOf(table);
    const int32_t textEnd = table.TextEnd();
    struct Case {
        const char* name;
        int32_t line;
        int32_t pos;
        int32_t count;
    };
    const Case cases[] = {
        {"no change", 1, 12, 0},
        {"a negative line", -1, 0, 1},
        {"the end mark", 9, textEnd, 1},
        {"beyond the table", 100, 0, 1},
        {"a position before the line", 2, 3, 1},
        {"a position after the line", 2, 40, 1},
        {"a negative position", 0, -1, 1},
        {"an insertion running past the text", 7, textEnd - 1, 5},
        {"a removal longer than any text", 7, textEnd - 1, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relayout.TextChanged(c.line, c.pos, c.count), 0);
        EXPECT_EQ(ViewOf(table), before);
    }
}

TEST_F(LineRelayoutTest, ARunBeyondItsBoundFails) {
    SetUpParagraphs(4);
    relayout.SetLineBound(2);
    // A paragraph break in the first line needs three lines rebuilt.
    ASSERT_EQ(store.InsertChars(3, 1, u"\n"), 1);
    EXPECT_EQ(relayout.TextChanged(0, 3, 1), 0);
    EXPECT_EQ(relayout.LinesRebuilt(), 2);
    relayout.SetLineBound(0);
    EXPECT_EQ(relayout.LayoutAll(), 1);
    EXPECT_EQ(ViewOf(table), FreshLayout());
}

// Collects the position-shift records that an undo replays.
class RelayoutShiftRecords final : public IUndoReplayHandler {
public:
    std::vector<std::array<int32_t, 4>> records;

    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t /*code*/) override {
        uint8_t bytes[16] = {};
        if (journal.PopRecordData(bytes, sizeof bytes) != sizeof bytes) return false;
        std::array<int32_t, 4> values{};
        for (size_t i = 0; i < 4; ++i) values[i] = plat::LoadLittle<int32_t>(bytes + 4 * i);
        records.push_back(values);
        return true;
    }
};

TEST_F(LineRelayoutTest, AnEditJournalsOneShiftAndARefusedOneNone) {
    SetUpParagraphs(4);
    test::FakeUndoControlSite site;
    CUndoJournal journal{nullptr, site};
    site.journal = &journal;
    RelayoutShiftRecords reader;
    ASSERT_TRUE(journal.RegisterReplayHandler(CALineTable::kShiftRecordCode, CALineTable::kShiftRecordCode, reader));
    table.BindJournal(&journal, 3);
    journal.StoreUndoStep();
    // A paragraph break inserts a line and the removal of text across lines drops some.
    ASSERT_EQ(Insert(2, 20, u"\n"), 1);
    ASSERT_EQ(Remove(1, 12, 20), 1);
    EXPECT_EQ(relayout.TextChanged(0, 40, 1), 0);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(reader.records, (std::vector<std::array<int32_t, 4>>{{1, 12, -20, 3}, {2, 20, 1, 3}}));
}

}  // namespace
}  // namespace vlk::testing
