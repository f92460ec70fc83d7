#pragma once
// A line table over a text store apart from any document, built with fixed metrics: character
// size 100, so a full-width character is 100 wide and a half-width one 50.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/layout/fixed_line_services.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk::testing {

inline constexpr int32_t kCharSize = 100;

class LineBuildingTest : public ::testing::Test {
protected:
    void SetText(const std::u16string& text, int32_t lineLength = 1000) {
        store.Clear();
        ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        context = std::make_unique<CFixedLineContext>(lineLength, kCharSize);
        ASSERT_EQ(table.Reset(0), 1);
        table.BindText(&store, &fields);
        table.BindBuilding(context.get(), &measure, &rules);
    }

    // Builds every line from the first; the start of each line, the end mark's included. A line
    // that does not advance fails the test.
    std::vector<int32_t> LayOut() {
        std::vector<int32_t> starts;
        table.GetLine(0)->Flags |= line_flag::kParagraphStart | line_flag::kBoxStart;
        for (int32_t i = 0; i < 100000; ++i) {
            CALayoutLine* line = table.GetLine(i);
            starts.push_back(line->StartPos());
            if (line->StartPos() > table.TextEnd()) break;
            const int32_t next = table.BuildLine(i);
            EXPECT_GT(next, line->StartPos()) << "line " << i;
            if (next <= line->StartPos()) break;
            bool endsParagraph = false;
            for (const CALineSegment& s : line->Segments) endsParagraph |= (s.Flags & segment_flag::kEndsParagraph) != 0;
            CALayoutLine* following = table.GetOrAppendNextLine(i);
            following->Segments.front().StartPos = next;
            following->Flags = endsParagraph ? line_flag::kParagraphStart : 0;
        }
        return starts;
    }

    CTextStore store{nullptr, 2, false};
    CTextFieldAccess fields{&store, nullptr};
    std::unique_ptr<CFixedLineContext> context;
    CFixedLineMeasure measure{kCharSize};
    CCutAtLimitRules rules;
    CALineTable table{nullptr, nullptr};
};

// n full-width characters.
inline std::u16string Kana(int32_t n) {
    std::u16string text;
    for (int32_t i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(u'あ' + i % 80));
    return text;
}

}  // namespace vlk::testing
