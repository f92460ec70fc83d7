// A caret on a tag the document does not know (a field of kind 74 or 75) tells the host its
// text instead of a present-style change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

class TagHost final : public IControlEventSink {
public:
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid == event_id::kCursorOnUnknownTag && values.size() == 1) {
            kelto::CMacroString text;
            values[0].ToString(text);
            tags.emplace_back(text.View());
            return;
        }
        if (event.dispid == event_id::kPresentStyleChanged) ++styleChanges;
    }
    std::vector<std::u16string> tags;
    int32_t styleChanges = 0;
};

class UnknownTagTest : public testing::EditEngineFixture {
protected:
    void TearDown() override { Control().SetEventSink(nullptr); }
    // "ab", a field of the kind holding the text, "cd"; the caret placed at every index from the
    // field's item to past the field.
    void PlaceAcross(uint16_t kind, const std::u16string& text) {
        SetBodyText(u"abcd");
        {
            CParaCursor cursor(State());
            ASSERT_EQ(cursor.SeekPara(0), 0);
            ASSERT_GT(cursor.InsertField(2, kind, 0xFFFF, CTextFieldAccess::kHasParams | CTextFieldAccess::kShowsParamText,
                                         nullptr, 0, 0, CTextFieldAccess::kVisibleParam, static_cast<int32_t>(text.size()),
                                         text.data(), nullptr, true),
                      0);
        }
        CEditCaret& caret = EditRoot().GetCaret();
        ASSERT_EQ(caret.SetFunctionMode(1), 1);
        Control().SetEventSink(&host_);
        const int32_t end = 2 + 12 + 7 + static_cast<int32_t>(text.size()) + 8 + 2;
        for (int32_t index = 0; index <= end; ++index) static_cast<void>(caret.MoveToCharIndex(index, 0, 0));
    }

    TagHost host_;
};

TEST_F(UnknownTagTest, ACaretOnAnUnknownTagReportsItsShortenedText) {
    PlaceAcross(74, std::u16string(45, u't'));
    ASSERT_FALSE(host_.tags.empty()) << "the caret stood on the tag";
    EXPECT_EQ(host_.tags.front(), std::u16string(37, u't') + u"...");
}

TEST_F(UnknownTagTest, AKnownFieldReportsNoTag) {
    PlaceAcross(20, std::u16string(45, u't'));
    EXPECT_TRUE(host_.tags.empty());
}

}  // namespace
}  // namespace vlk
