// A page break (unit 12) ends the page of its line: the text after it starts the next page,
// also when the break stands first, last, or after another break.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/layout/line_table.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

using PageBreakFlowTest = LineFlowFixture;

// The page that shows the line holding the text position; -1 none.
int32_t PageOfPosition(FlowDocument& document, int32_t position) {
    CALineTable* table = document.MainTable();
    if (table == nullptr) return -1;
    int32_t line = -1;
    for (int32_t i = 0; i + 1 < table->LineCount() && table->GetLine(i)->StartPos() <= position; ++i) line = i;
    return line < 0 ? -1 : document.manager->FindPageOfLine(document.manager->GetMainArea(), line);
}

std::u16string Lines(int32_t count) {
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) text += u"行\n";
    return text;
}

TEST_F(PageBreakFlowTest, TheTextAfterAPageBreakStartsTheNextPage) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::pair<int32_t, int32_t>> pageOfPosition;
        int32_t lastPage;
    } cases[] = {
        {"between two texts", u"一頁目\f二頁目", {{0, 0}, {3, 0}, {4, 1}, {6, 1}}, 1},
        {"first, before many lines", u"\f" + Lines(70), {{0, 0}, {1, 1}, {3, 1}, {140, 2}}, 2},
        {"last", u"一頁目\f", {{3, 0}, {4, 1}}, 1},
        {"two in a row", u"甲\f\f乙", {{1, 0}, {2, 1}, {3, 2}}, 2},
    };
    for (const Case& c : cases) {
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(c.text));
        ASSERT_EQ(document.manager->LayoutAll(), 1);
        ASSERT_EQ(document.manager->IsMainTextComplete(), 1) << c.name;
        for (const auto& [position, page] : c.pageOfPosition) {
            EXPECT_EQ(PageOfPosition(document, position), page) << c.name << " at " << position;
        }
        EXPECT_EQ(document.manager->GetPageCount(), c.lastPage) << c.name;
        // The break's line ends its page; the next line starts the next page at its top.
        const int32_t breakLine = document.manager->LastLineOfPage(0);
        const CALayoutLine* next = document.MainTable()->GetLine(breakLine + 1);
        ASSERT_NE(next, nullptr) << c.name;
        EXPECT_NE(next->Flags & line_flag::kBoxStart, 0u) << c.name;
        EXPECT_EQ(next->Y, 0) << c.name;
    }
}

}  // namespace
}  // namespace vlk::testing
