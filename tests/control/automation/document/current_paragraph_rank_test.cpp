// The outline rank of the caret's paragraph by member name: each change one undo step, a
// refusal a beep (and -1 from the steps), and -1 outside the body text.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/rank_op.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::testing {
namespace {

// Stands in for the host and counts beeps, which is how a refused put shows itself, as a put has
// no answer to check.
class BeepCounter final : public IControlEventSink {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// Holds the CurrentParagraph object of a two-paragraph body for the whole test. paragraph_ only
// points into holder_, so holder_ must keep its value for as long as paragraph_ is used.
class CurrentParagraphRankTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"見出し\n本文");
        Control().SetEventSink(&host_);
        document_ = std::make_unique<CVireonDocument>(Control());
        Call(document_->DispatchPart(), u"CurrentParagraph", 2, {}, holder_);
        paragraph_ = dynamic_cast<kelto::CDispatchPart*>(holder_.GetObject());
        ASSERT_NE(paragraph_, nullptr);
    }
    void TearDown() override {
        // The paragraph object goes before the document it came from, and the sink is detached
        // last, so that the control does not keep a pointer to host_ once the fixture is gone.
        holder_.Clear();
        document_.reset();
        Control().SetEventSink(nullptr);
    }

    static void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                     std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    int32_t Answer(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(*paragraph_, name, flags, arguments, result);
        // For a put the result carries nothing of interest and callers ignore it; for RankUp and
        // RankDown it is 0 when done and -1 when refused.
        return result.ToLong();
    }
    int32_t Rank() { return Answer(u"Rank", 2); }
    int32_t UndoSteps() { return Control().GetUndoJournal()->GetChangedStepCount(); }

    BeepCounter host_;
    std::unique_ptr<CVireonDocument> document_;
    kelto::CMacroValue holder_;
    kelto::CDispatchPart* paragraph_ = nullptr;
};

TEST_F(CurrentParagraphRankTest, EachStepIsAnUndoStepAndARefusalBeeps) {
    const int32_t highest = CRankOp(Control()).GetHighestRank();
    EXPECT_EQ(Rank(), 0) << "no rank";
    int32_t steps = UndoSteps();
    // The rank goes 0, 2, 1, 2: RankUp lowers the number and RankDown raises it. The undo below
    // takes back RankDown alone and so leaves 1.
    Answer(u"Rank", 4, {test::Long(2)});
    EXPECT_EQ(Rank(), 2);
    EXPECT_EQ(UndoSteps(), ++steps);
    EXPECT_EQ(Answer(u"RankUp", 1), 0);
    EXPECT_EQ(Rank(), 1);
    EXPECT_EQ(UndoSteps(), ++steps);
    EXPECT_EQ(Answer(u"RankDown", 1), 0);
    EXPECT_EQ(Rank(), 2);
    kelto::CMacroValue undone;
    Call(document_->DispatchPart(), u"Undo", 1, {}, undone);
    EXPECT_EQ(Rank(), 1) << "one undo takes one step back";
    EXPECT_EQ(host_.beeps, 0);

    // One above the highest rank is the smallest value that must be refused. It beeps once and
    // leaves the rank at 1.
    Answer(u"Rank", 4, {test::Long(highest + 1)});
    EXPECT_EQ(host_.beeps, 1);
    EXPECT_EQ(Rank(), 1) << "a refused rank changes nothing";

    // Outside the body text the rank cannot be read, and neither set nor stepped.
    const auto footnote = test::MakeFrame({test::Text(u""), test::Long(-1)});
    kelto::CMacroValue inserted;
    EditRoot().InsertFootnote(*footnote, inserted);
    ASSERT_NE(inserted.ToLong(), 0);
    // The caret moves from the body into the footnote text, which needs the footnote made just
    // above to exist.
    ASSERT_EQ(EditRoot().GetCaret().SwitchText(CDocTextStores::kFootnoteStoreId), 1);
    EXPECT_EQ(Rank(), -1);
    EXPECT_EQ(Answer(u"RankUp", 1), -1);
    EXPECT_EQ(Answer(u"RankDown", 1), -1);
    Answer(u"Rank", 4, {test::Long(1)});
    // One beep from the rank that was too high and one each from RankUp, RankDown and the put here
    // make 4. Reading the rank answers -1 without a beep.
    EXPECT_EQ(host_.beeps, 4);
}

}  // namespace
}  // namespace vlk::testing
