// The line table over laid-out text: the line of a character index, the bounds and paragraphs
// of lines, and the items and elements of a line.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "control/editing/para_table.h"
#include "control/editing/text_access.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

class ParaTableTest : public EditEngineFixture {
protected:
    // An area whose laid-out lines start at the given indexes; the end mark starts at end.
    CAAreaLayout* AreaWithStarts(const std::vector<int32_t>& starts, int32_t end) {
        CAAreaLayout* area = Manager().CreateAreaLayout(0);
        EXPECT_NE(area, nullptr);
        CALineTable& lines = area->Table();
        const auto count = static_cast<int32_t>(starts.size());
        while (lines.LineCount() < count + 1) EXPECT_NE(lines.InsertLine(lines.LineCount() - 1), nullptr);
        for (int32_t i = 0; i <= count; ++i) {
            CALayoutLine& line = *lines.GetLine(i);
            line.Segments[0].StartPos = i < count ? starts[static_cast<size_t>(i)] : end;
            line.NextStart = i + 1 < count ? starts[static_cast<size_t>(i) + 1] : end;
        }
        area->SetLastLaidOutLine(count - 1);
        return area;
    }

    void SetUp() override {
        EditEngineFixture::SetUp();
        access = std::make_unique<CTextAccess>(State());
    }

    std::unique_ptr<CTextAccess> access;
};

TEST_F(ParaTableTest, FindParaAnswersTheFirstOfTheLinesThatShareAStart) {
    // Lines 1-3 are empty and start where line 4's text does.
    CAAreaLayout* area = AreaWithStarts({0, 5, 5, 5, 5, 12, 20}, 30);
    CParaTable table(State(), *access);
    table.SetText(area, nullptr);
    struct Case {
        int32_t index;
        int32_t line;
    };
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {11, 4}, {12, 5}, {19, 5}, {20, 6}, {28, 6},
                          {29, 6} /* the end mark */, {500, 6}, {-1, -1}};
    for (const Case& c : cases) {
        for (const int32_t hint : {-1, 0, 2, 4, 6, 40}) {
            EXPECT_EQ(table.FindPara(c.index, hint), c.line) << "index " << c.index << " hint " << hint;
        }
    }
    EXPECT_EQ(table.GetParaLength(6), 9) << "the end mark is not counted";
    EXPECT_EQ(table.GetParaLength(2), 0);
    EXPECT_EQ(table.GetParaStart(7), -1);
    EXPECT_EQ(table.GetParaLength(7), 0);
}

TEST_F(ParaTableTest, FindParaFindsEveryLineOfALongTextFromAnyHint) {
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < 700; ++i) starts.push_back(i * 3);
    CAAreaLayout* area = AreaWithStarts(starts, 2100);
    CParaTable table(State(), *access);
    table.SetText(area, nullptr);
    for (const int32_t line : {0, 1, 63, 64, 65, 200, 450, 699}) {
        for (const int32_t hint : {-1, 0, 100, 400, 699}) {
            EXPECT_EQ(table.FindPara(line * 3 + 2, hint), line) << "line " << line << " hint " << hint;
        }
    }
}

TEST_F(ParaTableTest, LinesOfALaidOutText) {
    SetBodyText(u"abc\ndef\n\nxy");
    CParaTable table(State(), *access);
    table.SetText(BodyArea(), nullptr);
    for (int32_t n = 0; n < 5; ++n) {
        std::printf("line %d start %d end %d len %d first %d last %d items %d\n", n, table.GetParaStart(n), table.GetParaEnd(n),
                    table.GetParaLength(n), table.GetGroupFirstPara(n), table.GetGroupLastPara(n), table.GetLastLineIndex(n, false));
        for (int32_t i = 0; i <= table.GetLastLineIndex(n, false); ++i) {
            const CALineItem* item = table.GetRow(i, n, false);
            if (item) std::printf("  item %d pos %d end %d code %d x %d\n", i, item->Pos, table.GetItemEnd(i, n), item->Code, item->X);
        }
    }
}

}  // namespace
}  // namespace vlk::testing
