// The caret's moves over a laid-out body text: the move frame (refusals, range events, the jump
// back) and where each code puts the caret.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_value.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/shell/core/control_event_sink.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

class RangeEventLog final : public IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t, int32_t, uintptr_t) override { return -1; }
    void Guidance(int32_t) override {}
    bool InquirePassword(std::u16string&) override { return false; }
    void Renamed(std::u16string_view) override {}
    void RangeStatusChanged(int32_t type, int32_t status) override { events.emplace_back(type, status); }

    std::vector<std::pair<int32_t, int32_t>> events;
};

class CaretMovementTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        Control().SetEventSink(&log_);
    }
    void TearDown() override {
        edit_.reset();
        Control().SetEventSink(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditCaret& Caret() { return edit_->GetCaret(); }
    // Lays the text out and puts a text caret at its start.
    void Load(const std::u16string& text) {
        SetBodyText(text);
        CDocumentModel* model = GetDocumentModel(Control());
        ASSERT_NE(model, nullptr);
        edit_ = CEditPublic::Create(Control(), Manager(), *model->GetTextStores());
        ASSERT_NE(edit_, nullptr);
        ASSERT_EQ(Caret().SetFunctionMode(1), 1);
        ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    }

    RangeEventLog log_;
    std::unique_ptr<CEditPublic> edit_;
};

TEST_F(CaretMovementTest, Explore) {
    Load(u"abcdefghij\nklm\nnop");
    CEditCaret& caret = Caret();
    for (int i = 0; i < 12; ++i) {
        const CTextPos& p = caret.GetPosition();
        std::printf("line %d item %d el %d index %d page %d err %d\n", p.Line, p.Item, p.Element, p.CharIndex, p.Page, caret.GetError());
        if (caret.Move(3, 0) == 0) std::printf("refused %d\n", caret.GetError());
    }
    EXPECT_EQ(caret.Move(5, 0), 1);
    const CTextPos& p = caret.GetPosition();
    std::printf("end: line %d item %d index %d\n", p.Line, p.Item, p.CharIndex);
}

}  // namespace
}  // namespace vlk::testing
