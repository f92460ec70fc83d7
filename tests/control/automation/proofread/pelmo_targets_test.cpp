// Which texts the proofreading walk gives the engine: the body, the footnote area and the header
// and footer texts as the view shows them, layout boxes anchored in the text, selected ranges;
// paragraphs that do not head a proofread paragraph; finding a paragraph's start again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/automation/proofread/pelmo_focus.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_unit.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/automation/proofread/proofread_areas_fixture.h"

namespace vlk::testing {
namespace {

class PelmoTargetsTest : public ProofreadAreasFixture {
protected:
    // The area kind and text of every top-level target.
    std::vector<std::pair<int32_t, uint16_t>> Targets() {
        std::vector<std::pair<int32_t, uint16_t>> out;
        EXPECT_TRUE(Interface().BuildTargets(false));
        for (const auto& target : Interface().GetTargets()->Targets()) out.emplace_back(target->area.Kind, target->textId);
        return out;
    }
    void AddRange(int32_t start, int32_t end) {
        std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(Root());
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->BeginSpan(CRangeUnit::kTypeCharacters, 0, start, end), 1);
        ASSERT_EQ(Root().GetRanges().AddRange(std::move(unit)), 1);
    }
};

TEST_F(PelmoTargetsTest, TheViewDecidesWhichTextsBesideTheBodyAreProofread) {
    SetBodyText(u"body");
    static_cast<void>(Proofread());
    static_cast<void>(Store(CDocTextStores::kFootnoteStoreId));
    const uint16_t header = AddHeaderText(u"head");
    using Target = std::pair<int32_t, uint16_t>;
    const Target body{AreaDescriptor::kBody, CDocTextStores::kBodyStoreId};
    const Target notes{AreaDescriptor::kFootnote, CDocTextStores::kFootnoteStoreId};
    const Target top{AreaDescriptor::kDecoration, header};
    struct Case {
        int32_t screen;
        int32_t draftNoteHeight;
        bool margin;
        bool footnotes;
        std::vector<Target> expected;
    };
    // The footnote comes in with the last case: the table cannot take it out again.
    const Case cases[] = {
        {kScreenDraft, 0, true, false, {body}},                // no footnote pane in the draft
        {kScreenDraft, 120, false, false, {body, notes}},      // the draft's footnote pane
        {kScreenImage, 0, false, false, {body}},               // no footnote, no margin area
        {kScreenImage, 0, true, false, {body, top}},           // the margin area shows the header
        {kScreenPrint, 0, false, false, {body, notes, top}},   // any other view: every text
        {kScreenImage, 0, false, true, {body, notes}},         // a footnote, no margin area
    };
    bool withFootnote = false;
    for (const Case& c : cases) {
        if (c.footnotes && !withFootnote) {
            AddFootnoteText(u"note");
            withFootnote = true;
        }
        CViewSettings& view = View();
        view.SetScreenType(c.screen);
        view.Draft().footnotePaneHeight = c.draftNoteHeight;
        view.SetMarginArea(c.margin ? 1 : 0, kTargetCurrent);
        EXPECT_EQ(Targets(), c.expected) << "screen " << c.screen << " margin " << c.margin;
    }
}

TEST_F(PelmoTargetsTest, TheWalkGoesOnFromTheBodyIntoTheFootnotesAndTheHeader) {
    ASSERT_EQ(View().GetScreenType(), kScreenImage);
    SetBodyText(u"ab\ncd");
    static_cast<void>(Proofread());
    AddFootnoteText(u"n1\nn2");
    const uint16_t header = AddHeaderText(u"top");
    View().SetMarginArea(1, kTargetCurrent);
    Relayout();
    SetExtendedMode(1);
    // In the print image the footnote area's closing note field ends its walk.
    EXPECT_EQ(WalkAll(), (std::vector<std::u16string>{u"ab", u"cd", u"n1", u"n2", u"top"}));
    // The last paragraph came from the header, with its area and text.
    const CPelmoTextRange& range = Interface().GetParagraph()->GetRange();
    EXPECT_EQ(range.areaKind, AreaDescriptor::kDecoration);
    EXPECT_EQ(range.textId, header);
    EXPECT_EQ(Interface().GetHistory()->GetCount(), 5);
    // Each recorded paragraph keeps its text: the third is the footnote area's first.
    EXPECT_EQ(Interface().GetHistory()->GetEntry(2)->range.textId, CDocTextStores::kFootnoteStoreId);
}

TEST_F(PelmoTargetsTest, ALayoutBoxIsWalkedAfterTheParagraphOfItsAnchorExceptInTheDraftView) {
    for (const bool draft : {false, true}) {
        SetBodyText(u"ab\ncd\nef");
        static_cast<void>(Proofread());
        const int32_t frame = AddAnchoredBox(3, u"box");
        Relayout();
        Root().SetDraftView(draft);
        SetExtendedMode(1);
        kelto::CDispatchPart* paragraph = Item(u"Start");
        ASSERT_NE(paragraph, nullptr);
        ASSERT_NE(Item(u"Next"), nullptr);
        // The anchor's paragraph: its text alone, and it ends where the box comes in.
        EXPECT_EQ(GetText(*paragraph, u"Strings"), u"cd");
        EXPECT_EQ(Connection(*paragraph) & 2, draft ? 0 : 2);
        ASSERT_NE(Item(u"Next"), nullptr);
        if (!draft) {
            EXPECT_EQ(GetText(*paragraph, u"Strings"), u"box");
            const CPelmoTextRange& range = Interface().GetParagraph()->GetRange();
            EXPECT_EQ(range.areaKind, AreaDescriptor::kLayoutBox);
            EXPECT_EQ(range.textId, Model().GetFrameTable()->GetFrameTextStoreId(frame));
            ASSERT_NE(Item(u"Next"), nullptr);
        }
        EXPECT_EQ(GetText(*paragraph, u"Strings"), u"ef");
        kelto::CMacroValue ignored;
        Invoke(Proofread(), u"Delete", kMethod, {}, ignored);
    }
}

TEST_F(PelmoTargetsTest, SelectedRangesAreWalkedAloneAndTheCaretStartsAtTheNextOne) {
    SetBodyText(u"ab\ncd\nef\ngh");
    static_cast<void>(Proofread());
    AddRange(4, 7);   // "d", the break, "e"
    AddRange(10, 11);  // "h"
    SetExtendedMode(1);
    EXPECT_EQ(WalkAll(), (std::vector<std::u16string>{u"d", u"e", u"h"}));

    // A caret before every range starts the walk at the first range after it.
    ASSERT_TRUE(Interface().MoveCaret(0, 1));
    kelto::CDispatchPart* paragraph = Item(u"Cursor");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(GetText(*paragraph, u"Strings"), u"d");
    EXPECT_EQ(Interface().GetFocus()->GetOffsetValue(), 0);
    // A caret inside a range starts at its paragraph, the focus string at the caret.
    ASSERT_TRUE(Interface().MoveCaret(0, 10));
    ASSERT_NE(Item(u"Cursor"), nullptr);
    EXPECT_EQ(GetText(*paragraph, u"Strings"), u"h");
}

TEST_F(PelmoTargetsTest, SelectedRangesAreHeldWhileProofreadAndReleasedWhenItEnds) {
    SetBodyText(u"ab\ncd\nef");
    // Delete without its flag restores the ranges from their marks; with false it leaves them,
    // but a hold left on would keep their highlight from ever being redrawn.
    for (const bool restore : {true, false}) {
        static_cast<void>(Proofread());
        AddRange(1, 4);
        CRangeUnit* range = Root().GetRanges().GetItem(0, false);
        ASSERT_NE(range, nullptr);
        EXPECT_FALSE(range->IsProofreadHeld());
        ASSERT_NE(Item(u"Start"), nullptr);
        EXPECT_TRUE(range->IsProofreadHeld());
        kelto::CMacroValue ignored;
        std::vector<kelto::CMacroArgSpec> args;
        if (!restore) args.push_back(kelto::CMacroArgSpec().SetBool(0));
        Invoke(Proofread(), u"Delete", kMethod, args, ignored);
        ASSERT_EQ(Root().GetRanges().GetItem(0, false), range) << restore;
        EXPECT_FALSE(range->IsProofreadHeld()) << restore;
        static_cast<void>(Root().GetRanges().TakeLast());
    }
}

TEST_F(PelmoTargetsTest, ARangeInsideAFieldThatClosesItsLinesTailIsSteppedOver) {
    struct Case {
        uint16_t kind;
        uint32_t flags;
        int32_t start;
        bool walked;
    };
    // "a" and a field around "b" that ends the line; the ranges reach to the text's end.
    const Case cases[] = {
        {66, 0, 2, false},     // closes the tail whatever its flags
        {66, 0x200, 2, false},
        {7, 0, 2, false},      // any other field closes it unless its flags keep it open
        {7, 0x200, 2, true},
        {65, 0, 2, true},      // never closes it
        {66, 0, 0, true},      // a range from before the field keeps the text before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " flags " << c.flags << " start " << c.start);
        SetBodyText(u"ab");
        static_cast<void>(Proofread());
        CParaCursor cursor(Root().GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_GE(cursor.SeekCharIndex(1), 0);
        ASSERT_GT(cursor.WrapInField(1, 1, c.kind, 0, c.flags, nullptr, 0, 0, 0, true), 0);
        AddRange(c.start, Store(0).GetCount() - 1);
        SetExtendedMode(1);
        std::u16string walked;
        for (const std::u16string& text : WalkAll()) walked += text;
        EXPECT_EQ(walked.empty(), !c.walked) << std::string(walked.begin(), walked.end());
        kelto::CMacroValue ignored;
        Invoke(Proofread(), u"Delete", kMethod, {}, ignored);
        static_cast<void>(Root().GetRanges().TakeLast());
    }
}

TEST_F(PelmoTargetsTest, ACommentLineIsPassedOverAndEndsTheParagraphBeforeIt) {
    SetBodyText(u"ab\ncd\nef");
    static_cast<void>(Proofread());
    CParaCursor cursor(Root().GetLayoutState());
    ASSERT_NE(cursor.SelectText(0), 0);
    ASSERT_GE(cursor.SeekCharIndex(3), 0);
    const char16_t on = 1;
    ASSERT_EQ(cursor.SetParaAttrValue(para_key::kCommentLine, 1, &on, true), 1);
    Relayout();
    EXPECT_FALSE(Interface().IsHeadAt(0, 4));
    EXPECT_TRUE(Interface().IsHeadAt(0, 0));
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(GetText(*paragraph, u"Strings"), u"ab");
    EXPECT_EQ(Connection(*paragraph), 3);  // a line feed, but the comment line does not go on
    ASSERT_NE(Item(u"Next"), nullptr);
    EXPECT_EQ(GetText(*paragraph, u"Strings"), u"ef");

    // The walk of the current paragraph (as after "Undo") marks the same stop as going on.
    ASSERT_TRUE(Interface().BuildTargets(false));
    CPelmoTarget* target = Interface().GetTargets()->NextUnfinishedAsCurrent();
    ASSERT_NE(target, nullptr);
    CPelmoParagraph* current = Interface().GetParagraph();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(Interface().WalkCurrent(*current));
    EXPECT_EQ(target->current, 3);
    EXPECT_NE(current->GetConnection() & CPelmoParagraph::kEndsLogical, 0u);
}

TEST_F(PelmoTargetsTest, ANumberingResultIsBroughtUpToDateBeforeTheEngineGetsIt) {
    SetBodyText(u"ab");
    static_cast<void>(Proofread());
    ASSERT_NE(Root().GetCaret().MoveToCharIndex(0, 0, 1), 0);
    kelto::CMacroArgs frame(2);
    const kelto::CMacroArgSpec level = kelto::CMacroArgSpec().SetLong(1);
    const kelto::CMacroArgSpec fixed = kelto::CMacroArgSpec().SetLong(-1);
    const kelto::CMacroArgSpec* specs[] = {&level, &fixed};
    frame.SetFromSpecs(specs);
    kelto::CMacroValue result;
    Root().InsertNumbering(frame, result);
    ASSERT_EQ(result.ToLong(), 0);
    CTextFieldAccess fields(&Store(0), &Model());
    const std::u16string shown = fields.ReadParamText(0, 0).value_or(u"?");
    ASSERT_NE(shown, u"99");
    // A result out of step with the numbering, whose table no longer holds it as valid (as
    // after a load or an edit before it).
    uint16_t flags = 0;
    ASSERT_EQ(fields.GetParamFlags(fields.FindParam(0, 0), flags), 1);
    ASSERT_GT(fields.ReplaceParamText(0, 0, flags, 2, u"99", nullptr, nullptr), 0);
    CNumberingSettings* numbering = Model().GetNumberingSettings(1);
    ASSERT_NE(numbering, nullptr);
    numbering->InvalidateFrom(0, NumberingAreaKey::OfText(0));
    ASSERT_EQ(fields.ReadParamText(0, 0).value_or(u"?"), u"99");
    SetExtendedMode(1);
    kelto::CDispatchPart* paragraph = Item(u"Start");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(GetText(*paragraph, u"Strings"), shown + u"ab");
    EXPECT_EQ(fields.ReadParamText(0, 0).value_or(u"?"), shown);
}

TEST_F(PelmoTargetsTest, FindParagraphStartStandsTheTargetsAtTheParagraphOfAPosition) {
    SetBodyText(u"ab\ncd\nef");
    static_cast<void>(Proofread());
    struct Case {
        int32_t position;
        int32_t start;
    };
    for (const Case c : {Case{0, 0}, Case{4, 3}, Case{3, 3}, Case{7, 6}}) {
        int32_t position = c.position;
        int32_t nesting = -1;
        ASSERT_TRUE(Interface().FindParagraphStart(0, position, nesting)) << c.position;
        EXPECT_EQ(position, c.start);
        EXPECT_EQ(nesting, 0);
        const CPelmoTarget* next = Interface().GetTargets()->NextUnfinished();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->current, c.start);
    }
    int32_t position = 2;
    int32_t nesting = 0;
    EXPECT_FALSE(Interface().FindParagraphStart(7777, position, nesting));
}

}  // namespace
}  // namespace vlk::testing
