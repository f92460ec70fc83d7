// The focus string acting on the document as the engine drives it through the dispatch parts:
// replacing a finding (with the space after it), a ruby over it, hyphen marks inside it, showing
// it highlighted, and a host that keeps the objects after the paragraph is gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/proofread/pelmo_doc_actions.h"
#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "platform/base/exceptions.h"
#include "control/textstore/text_store.h"
#include "platform/com/unknown.h"
#include "tests/support/dispatch_calls.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/shown_store_text.h"

namespace vlk::pelmo_focus_test {
namespace {

// Drives the focus string through the chain that a proofreading engine uses: the document gives
// Proofread, Item hands out a paragraph, and the paragraph's Focus property gives the part kept in
// focus_. Start() runs that chain and sets the span, after which Put(), Get() and Call() work on
// the dispatch side. Interface(), Paragraph() and FocusObject() look at the same state from
// inside. The result is checked at three levels: the paragraph text as the engine sees it, the
// shown body, and the raw units of the store with the marks in them.
constexpr uint32_t kMethod = 1;
// The three values are those of the Automation flags for a method call, a property get and a
// property put.
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
// The unit that a hyphen mark takes up in the store; each mark makes the raw text one unit longer.
constexpr char16_t kMark = 0x0004;

using Spec = kelto::CMacroArgSpec;
using testing::Invoke;

class PelmoFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
    }
    void TearDown() override {
        // Released in the reverse order of making: the focus part came from the document, and the
        // document was built on the engine's control.
        focus_.Reset();
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    kelto::CDispatchPart& Proofread() {
        kelto::CMacroValue object;
        Invoke(document_->DispatchPart(), u"Proofread", kGet, {}, object);
        return *static_cast<kelto::CDispatchPart*>(object.GetObject());
    }
    // Dereferences what it finds, so the interface must exist already; reading the Proofread
    // property beforehand sees to that.
    CIPelmoIf& Interface() { return *document_->FindProofread(); }
    CPelmoParagraph& Paragraph() { return *Interface().GetParagraph(); }
    CPelmoFocusString& FocusObject() { return *Paragraph().GetFocus(); }
    kelto::CDispatchPart* Item(const char16_t* mode) {
        kelto::CMacroValue result;
        Invoke(Proofread(), u"Item", kMethod, {Spec().SetWide(mode)}, result);
        // Gives null when the result holds no object, which the callers test for.
        return static_cast<kelto::CDispatchPart*>(result.GetObject());
    }
    // The body, the first paragraph handed out and its focus string set to offset..+length.
    kelto::CDispatchPart& Start(const std::u16string& body, int32_t offset, int32_t length) {
        engine_.SetBodyText(body);
        kelto::CDispatchPart* paragraph = Item(u"Start");
        EXPECT_NE(paragraph, nullptr);
        kelto::CMacroValue object;
        Invoke(*paragraph, u"Focus", kGet, {}, object);
        // Held by the fixture because Put() and Hyphenations() act on it; each Start() replaces
        // it.
        focus_ = plat::ComPtr<kelto::CDispatchPart>(static_cast<kelto::CDispatchPart*>(object.GetObject()));
        Put(u"Offset", Spec().SetLong(offset));
        Put(u"Length", Spec().SetLong(length));
        return *focus_;
    }
    void Put(const char16_t* member, Spec value) {
        kelto::CMacroValue ignored;
        // Works on focus_, so Start() must have run in the test.
        Invoke(*focus_, member, kPut, {std::move(value)}, ignored);
    }
    int32_t Get(kelto::CDispatchPart& part, const char16_t* member) {
        kelto::CMacroValue result;
        Invoke(part, member, kGet, {}, result);
        return result.ToLong();
    }
    int32_t Call(kelto::CDispatchPart& part, const char16_t* member, std::vector<Spec> arguments = {}) {
        kelto::CMacroValue result;
        Invoke(part, member, kMethod, std::move(arguments), result);
        return result.ToLong();
    }
    kelto::CDispatchPart* Hyphenations() {
        kelto::CMacroValue object;
        Invoke(*focus_, u"Hyphenations", kGet, {}, object);
        return static_cast<kelto::CDispatchPart*>(object.GetObject());
    }
    std::u16string ParagraphText() { return std::u16string(Paragraph().GetText()); }
    std::u16string Body() { return test_support::ShownStoreText(*engine_.Body()); }
    // Every unit of the body but its end mark, in-text items and hyphen marks among them.
    std::u16string Units() {
        CTextStore& store = *engine_.Body();
        // The store's count includes the end mark, hence the minus one: "abcdef" counts seven and
        // gives six units.
        std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
        if (!units.empty()) static_cast<void>(store.GetChars(0, static_cast<int32_t>(units.size()), units.data()));
        return units;
    }
    CEditCaret& Caret() { return GetEditRoot(engine_.Control())->GetCaret(); }
    void ExpectIllegalCall(const std::function<void()>& call) {
        // Both halves are needed: the exception shows that the call was refused, and the code read
        // afterwards shows why.
        EXPECT_THROW(call(), plat::COleException);
        EXPECT_EQ(engine_.Control().TakeLastError(), CIPelmoIf::kIllegalCall);
    }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
    plat::ComPtr<kelto::CDispatchPart> focus_;
};

TEST_F(PelmoFocusTest, ReplaceTakesTheFollowingSpaceOnlyWhenAskedAndTheSpanTakesTheNewLength) {
    struct Case {
        std::u16string body;
        std::u16string replacement;
        bool followingSpace;
        std::u16string after;
    };
    // In the third row two units and the space go out and four units come in, so the text grows
    // from five units to six.
    const Case cases[] = {
        {u"誤字\u3000です", u"正字", true, u"正字です"},
        {u"誤字\u3000です", u"正字", false, u"正字\u3000です"},
        {u"誤字 です", u"正しい字", true, u"正しい字です"},
        {u"誤字です", u"字", true, u"字です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.after.begin(), c.after.end()));
        // Each row starts over with its own body, so the span always begins as 0..2.
        kelto::CDispatchPart& focus = Start(c.body, 0, 2);
        Call(focus, u"Replace", {Spec().SetWide(c.replacement.c_str()), Spec().SetBool(c.followingSpace ? 1 : 0)});
        EXPECT_EQ(Body(), c.after);
        // The paragraph is walked again and the span covers the new string.
        EXPECT_EQ(ParagraphText(), c.after);
        EXPECT_EQ(Get(focus, u"Offset"), 0);
        EXPECT_EQ(Get(focus, u"Length"), static_cast<int32_t>(c.replacement.size()));
        EXPECT_EQ(FocusObject().DocEnd(), static_cast<int32_t>(c.replacement.size()));
        // The caret ends up behind the new string: at 4 for "正しい字", at 2 for "正字".
        EXPECT_EQ(Caret().GetCharIndex(), static_cast<int32_t>(c.replacement.size()));
    }
}

TEST_F(PelmoFocusTest, ReplaceKeepsAHighlightOnAndTheHistoryEntryFollowsTheNewText) {
    kelto::CDispatchPart& focus = Start(u"ab誤字cd", 2, 2);
    Put(u"Highlight", Spec().SetBool(1));
    ASSERT_EQ(Get(focus, u"Highlight"), 1);
    // The second argument is left out here, so the call must also work with the replacement alone.
    Call(focus, u"Replace", {Spec().SetWide(u"正しい字")});
    EXPECT_EQ(Body(), u"ab正しい字cd");
    EXPECT_EQ(Get(focus, u"Highlight"), 1);
    EXPECT_TRUE(Interface().GetDocActions()->IsHighlightShown());
    const CPelmoHistoryEntry& current = *Interface().GetHistory()->GetNewest();
    // The paragraph was six units long; two units replaced by four move its end to 8.
    EXPECT_EQ(current.range.end, 8);
    ASSERT_NE(Item(u"Current"), nullptr);
    EXPECT_EQ(ParagraphText(), u"ab正しい字cd");
}

TEST_F(PelmoFocusTest, ReplacabilityAndRubyFollowTheSpan) {
    kelto::CDispatchPart& focus = Start(u"漢字です", 0, 2);
    EXPECT_EQ(Get(focus, u"Replacability"), 1);
    EXPECT_EQ(Call(focus, u"IsExecutable", {Spec().SetShort(CPelmoDocActions::kRubyTest)}), 0);
    Call(focus, u"SetRuby", {Spec().SetWide(u"かんじ")});
    EXPECT_NE(Call(focus, u"IsExecutable", {Spec().SetShort(CPelmoDocActions::kRubyTest)}), 0);
    EXPECT_EQ(Call(focus, u"IsExecutable", {Spec().SetShort(1)}), 0);
    // Compared as raw units, since those include the items placed in the text, such as the one a
    // ruby adds.
    const std::u16string withRuby = Units();
    // A second ruby over the same span changes nothing.
    Call(focus, u"SetRuby", {Spec().SetWide(u"かな")});
    EXPECT_EQ(Units(), withRuby);

    // An empty span is neither replaceable nor given a ruby.
    Put(u"Length", Spec().SetLong(0));
    // Start 0 with length 0 covers no text, so there is nothing to replace.
    EXPECT_EQ(Get(focus, u"Replacability"), 0);
    Call(focus, u"SetRuby", {Spec().SetWide(u"x")});
    EXPECT_EQ(Units(), withRuby);
}

TEST_F(PelmoFocusTest, HyphenMarksGoIntoTheTextBehindTheirUnitsAndComeOutAgain) {
    kelto::CDispatchPart& focus = Start(u"abcdef", 1, 4);
    kelto::CDispatchPart* marks = Hyphenations();
    ASSERT_NE(marks, nullptr);
    // The offset counts units of the span from 1, and the mark goes behind that unit. The span is
    // "bcde", so 1 is behind "b" and 3 is behind "d"; the mark already put in is not counted.
    Call(*marks, u"Add", {Spec().SetLong(1)});
    Call(*marks, u"Add", {Spec().SetLong(3)});
    EXPECT_EQ(Get(*marks, u"Count"), 2);
    // Marks are numbered from 1, and Item answers with the offset that was given to Add.
    EXPECT_EQ(Call(*marks, u"Item", {Spec().SetLong(1)}), 1);
    EXPECT_EQ(Call(*marks, u"Item", {Spec().SetLong(2)}), 3);
    EXPECT_EQ(Units(), std::u16string(u"ab") + kMark + u"cd" + kMark + u"ef");
    // The engine's text keeps its units; the map knows where the marks lie.
    EXPECT_EQ(ParagraphText(), u"abcdef");
    // A position in the store, where marks count: the end was 5, and two marks make it 7.
    EXPECT_EQ(FocusObject().DocEnd(), 7);
    // Not shown: the interface redraws the targets later.
    EXPECT_TRUE(Interface().IsRedrawPending());
    EXPECT_FALSE(FocusObject().IsApplyPending());

    Call(*marks, u"RemoveAll");
    EXPECT_EQ(Get(*marks, u"Count"), 0);
    EXPECT_EQ(Units(), u"abcdef");
    // The length is in units of the paragraph's text, which the marks never changed.
    EXPECT_EQ(Get(focus, u"Length"), 4);
}

TEST_F(PelmoFocusTest, HyphenMarkArgumentsOutsideTheSpanOrWithoutAMarkRaiseTheIllegalCall) {
    Start(u"abcdef", 1, 3);
    kelto::CDispatchPart& marks = *Hyphenations();
    // With a span of three units the valid offsets are 1 to 3, so 0 and 4 are the nearest wrong
    // ones on either side.
    for (int32_t offset : {0, 4, -7}) {
        SCOPED_TRACE(offset);
        ExpectIllegalCall([&] { Call(marks, u"Add", {Spec().SetLong(offset)}); });
    }
    Call(marks, u"Add", {Spec().SetLong(2)});
    // One mark exists, so 1 is the only valid number.
    for (int32_t index : {0, 2, -1}) {
        SCOPED_TRACE(index);
        ExpectIllegalCall([&] { Call(marks, u"Item", {Spec().SetLong(index)}); });
    }
    // Only the one accepted Add left a mark, behind the second unit of the span "bcd".
    EXPECT_EQ(Units(), std::u16string(u"abc") + kMark + u"def");
}

TEST_F(PelmoFocusTest, NoMarkGoesBesideAHyphenMinusOrIntoASpanThatMayNotBeReplaced) {
    Start(u"ab-cd", 0, 5);
    kelto::CDispatchPart& marks = *Hyphenations();
    // Offset 2 lies just before the hyphen-minus and 3 just behind it. Both are dropped without an
    // error, unlike an offset outside the span.
    for (int32_t offset : {2, 3}) Call(marks, u"Add", {Spec().SetLong(offset)});
    EXPECT_EQ(Get(marks, u"Count"), 0);
    EXPECT_EQ(Units(), u"ab-cd");

    // An empty span may not be replaced: Add does nothing and raises nothing.
    Put(u"Length", Spec().SetLong(0));
    // 9 would be out of range for a normal span; that nothing is raised shows that replaceability
    // is decided before the offset is checked.
    Call(marks, u"Add", {Spec().SetLong(9)});
    EXPECT_EQ(Units(), u"ab-cd");
}

TEST_F(PelmoFocusTest, MarksAddedWhileShownWaitForEndAddOrTheNextParagraph) {
    for (const bool byEndAdd : {true, false}) {
        SCOPED_TRACE(byEndAdd);
        Start(u"abcd\ref", 0, 4);
        // Set before Add, because the state of the highlight decides whether the mark is applied
        // at once or left waiting.
        Put(u"Highlight", Spec().SetBool(1));
        kelto::CDispatchPart& marks = *Hyphenations();
        Call(marks, u"Add", {Spec().SetLong(2)});
        EXPECT_TRUE(FocusObject().IsApplyPending());
        EXPECT_TRUE(FocusObject().IsApplyOnReset());
        // Inserted while shown: the focus string redraws its span itself.
        EXPECT_FALSE(Interface().IsRedrawPending());
        if (byEndAdd) {
            Call(marks, u"EndAdd");
        } else {
            // Moving on takes the focus string away from its old span, and the waiting marks have
            // to be applied at that moment.
            ASSERT_NE(Item(u"Next"), nullptr);
            EXPECT_EQ(ParagraphText(), u"ef");
            EXPECT_FALSE(FocusObject().IsApplyOnReset());
            // The caret went after the span whose marks were applied.
            EXPECT_EQ(Caret().GetCharIndex(), 5);
        }
        EXPECT_FALSE(FocusObject().IsApplyPending());
        // Both ways end with the same text, and the mark is in it once.
        EXPECT_EQ(Units(), std::u16string(u"ab") + kMark + u"cd\ref");
        // Ends this round's proofreading, so the second round does not begin with a highlight or
        // marks left from the first.
        Call(Proofread(), u"Delete");
    }
}

TEST_F(PelmoFocusTest, ShowingASpanHighlightsItAndPutsTheCaretOnIt) {
    kelto::CDispatchPart& focus = Start(u"abcdef", 2, 3);
    Call(focus, u"Jump", {Spec().SetLong(10), Spec().SetLong(20), Spec().SetLong(300), Spec().SetLong(40)});
    // Jump switches the highlight on without a put of the property.
    EXPECT_EQ(Get(focus, u"Highlight"), 1);
    EXPECT_TRUE(Interface().GetDocActions()->IsHighlightShown());
    EXPECT_EQ(Caret().GetCharIndex(), 2);
    EXPECT_EQ(FocusObject().GetTrackedRange().start, 2);
    // The end is exclusive: offset 2 plus length 3.
    EXPECT_EQ(FocusObject().GetTrackedRange().end, 5);
    Put(u"Highlight", Spec().SetBool(0));
    EXPECT_EQ(Get(focus, u"Highlight"), 0);
    EXPECT_FALSE(Interface().GetDocActions()->IsHighlightShown());
    // Far corners past the 32-bit range are taken as they clamp.
    Call(focus, u"Jump", {Spec().SetLong(INT32_MAX), Spec().SetLong(INT32_MAX), Spec().SetLong(INT32_MAX), Spec().SetLong(1)});
    EXPECT_EQ(Get(focus, u"Highlight"), 1);
}

TEST_F(PelmoFocusTest, AHostKeepingTheFocusStringAfterDeleteGetsTheIllegalCall) {
    Start(u"abcdef", 1, 2);
    // The marks object is held separately, because it must refuse calls in its own right after
    // Delete.
    const plat::ComPtr<kelto::CDispatchPart> marks(Hyphenations());
    ASSERT_NE(marks.Get(), nullptr);
    Call(Proofread(), u"Delete");
    ExpectIllegalCall([&] { Put(u"Offset", Spec().SetLong(1)); });
    // A kept focus string raises an error, where a kept finding of the checked strings quietly
    // does nothing.
    ExpectIllegalCall([&] { Call(*focus_, u"Replace", {Spec().SetWide(u"x")}); });
    ExpectIllegalCall([&] { Get(*marks, u"Count"); });
    EXPECT_EQ(Body(), u"abcdef");
}

TEST_F(PelmoFocusTest, TheParagraphHoldingAPositionIsFoundFromTheBeginning) {
    engine_.SetBodyText(u"ab\rcd\ref");
    // Read only for its effect: Interface() below needs the interface to be there, and no
    // paragraph has been asked for.
    Proofread();
    struct Case {
        int32_t position;
        int32_t start;
    };
    // The paragraphs begin at 0, 3 and 6. Position 5 is the second paragraph's own "\r", which
    // belongs to the paragraph it ends, so the answer is 3 and not 6.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 3}, Case{5, 3}, Case{6, 6}, Case{7, 6}}) {
        SCOPED_TRACE(c.position);
        // A copy, since the call replaces the position with the start of the paragraph that holds
        // it.
        int32_t position = c.position;
        // Starts at -1, so the 0 expected below must have been written by the call.
        int32_t nesting = -1;
        ASSERT_TRUE(Interface().FindParagraphStart(0, position, nesting));
        EXPECT_EQ(position, c.start);
        EXPECT_EQ(nesting, 0);
        // The targets stand at that paragraph.
        const CPelmoTarget* next = Interface().GetTargets()->NextUnfinished();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->current, c.start);
    }
}

}  // namespace
}  // namespace vlk::pelmo_focus_test
