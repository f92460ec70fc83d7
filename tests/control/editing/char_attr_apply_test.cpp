// The appliers of the character attribute commands over a laid-out body text: what characters,
// tabs, line ends and in-text items take of a change, the run-end states and spacing of the last
// character, fields whose text keeps its attributes, chunks across a long range, and removal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/editing/char_attr_apply.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/font_table.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

using A = ECharAttrCommand;
using char_attr_apply::kTagInside;
using char_attr_apply::kTagLast;

// A document object in field mode.
class FieldModeDocument : public IEditDocumentSite {
public:
    // Reports the field mode bit and nothing else, which is enough to send the span appliers into
    // the fields only.
    uint32_t StateWord() const override { return kFieldModeBit; }
};

class CharAttrApplyTest : public testing::EditEngineFixture {
protected:
    // Applies the change to the body's units first..end.
    int Apply(int32_t first, int32_t end, const CCharAttrChange& change) {
        // Both helpers follow the same path: a fresh cursor, a span selected from the range, then
        // the applier. A result of -1 means no span could be selected, which keeps that failure
        // apart from the applier's own 0 or 1.
        CStyleParaCursor cursor(State());
        char_attr_span::Span span;
        if (!char_attr_span::SelectRangeSpan(cursor, Range(first, end), span)) return -1;
        return char_attr_apply::ApplyChangeToSpan(cursor, span, change);
    }
    int Cancel(int32_t first, int32_t end, const CCharAttrCancel& cancel) {
        CStyleParaCursor cursor(State());
        char_attr_span::Span span;
        if (!char_attr_span::SelectRangeSpan(cursor, Range(first, end), span)) return -1;
        return char_attr_apply::CancelInSpan(cursor, span, cancel);
    }
    CTextAttrRecord At(int32_t index) {
        CTextAttrRecord record{};
        // The expectation does not stop the test: if the read fails, the caller still gets a
        // record, the zeroed one unless the read wrote to it, and later comparisons may fail as a
        // consequence.
        EXPECT_TRUE(Body()->GetCharAttr(index, record));
        return record;
    }
    static CRangeUnit Range(int32_t first, int32_t end) {
        CTextPos anchor;
        // CharIndex and Item are set alike at both ends. The end is exclusive, so Range(0, 5)
        // covers units 0 to 4.
        anchor.CharIndex = anchor.Item = first;
        CTextPos extent;
        extent.CharIndex = extent.Item = end;
        CRangeUnit range;
        range.Begin(CRangeUnit::kTypeCharacters, anchor, extent);
        return range;
    }
    static uint32_t SpaceUnit(const CTextAttrRecord& r) { return r.GetSwitch(CTextAttrRecord::kCharSpaceUnitShift); }
    static uint32_t Prohibit(const CTextAttrRecord& r) { return r.GetSwitch(CTextAttrRecord::kProhibitDivideShift); }
};

TEST_F(CharAttrApplyTest, RecordLevelTagsAndStyleFormat) {
    CCharAttrChange change;
    change.Set(A::kCharSpace, {0, 512});
    change.Set(A::kProhibitDivide, {0, 1});
    change.Set(A::kCharSize, {0, 1400});
    // The same change gives different run states by tag. Inside the run the spacing unit becomes 1
    // and the divide state 2; on the last character the unit stays 0 and the state becomes 3,
    // while the size of 1400 is taken either way.
    CTextAttrRecord inside = CTextAttrRecord::Blank();
    char_attr_apply::ApplyChangeToRecord(change, inside, kTagInside);
    EXPECT_EQ(inside.CharSpace, 512);
    EXPECT_EQ(SpaceUnit(inside), 1u) << "relative";
    EXPECT_EQ(Prohibit(inside), 2u);
    CTextAttrRecord last = CTextAttrRecord::Blank();
    char_attr_apply::ApplyChangeToRecord(change, last, kTagLast);
    EXPECT_EQ(SpaceUnit(last), 0u) << "the last character keeps its own spacing";
    EXPECT_EQ(Prohibit(last), 3u);
    EXPECT_EQ(last.CharSize, 1400);

    // A control unit takes no size; control unit 4 only the run states.
    CTextAttrRecord control = CTextAttrRecord::Blank();
    // Added only now, so the two records above were built without an underline, and the control
    // and break records below are offered one. The low four bits of LineKinds hold its kind.
    change.Set(A::kUnderLine, {0, 2});
    char_attr_apply::ApplyChangeToControl(change, control, kTagInside);
    EXPECT_EQ(control.CharSize, 0);
    EXPECT_EQ(control.LineKinds & 0xF, 2);
    CTextAttrRecord breakRecord = CTextAttrRecord::Blank();
    char_attr_apply::ApplyChangeToBreakRecord(change, breakRecord, kTagLast);
    EXPECT_EQ(breakRecord.LineKinds, 0);
    EXPECT_EQ(Prohibit(breakRecord), 3u);

    // A style format keeps only the run states (and the mark bits).
    CCharAttrChange style;
    style.Set(A::kStyleFormat, {0, 7});
    // The copy already carries spacing 512, size 1400 and divide state 2, so the checks show what
    // the style format wipes: size and spacing unit go back to 0, while the divide state survives.
    CTextAttrRecord styled = inside;
    styled.SetMark(2);
    // Read back after SetMark and compared as it stands, so the check does not depend on how the
    // mark is encoded.
    const uint32_t mark = styled.GetSwitch(CTextAttrRecord::kMarkShift);
    char_attr_apply::ApplyChangeToRecord(style, styled, kTagInside);
    EXPECT_EQ(styled.StyleFormatId, 7);
    EXPECT_EQ(styled.CharSize, 0);
    EXPECT_EQ(Prohibit(styled), 2u);
    EXPECT_EQ(styled.GetSwitch(CTextAttrRecord::kMarkShift), mark);
    EXPECT_EQ(SpaceUnit(styled), 0u);

    // Decoration replace resets the decorations the change does not set.
    CCharAttrChange replace;
    // The change sets a colour but no underline, so with replacement on, the record's own
    // underline of kind 3 loses its presence flag.
    replace.Set(A::kCharColor, {0, 0x123456});
    replace.SetDecoReplace(true);
    CTextAttrRecord decorated = CTextAttrRecord::Blank();
    decorated.SetUnderLine(3);
    char_attr_apply::ApplyChangeToRecord(replace, decorated, kTagInside);
    EXPECT_EQ(decorated.CharColor, 0x123456u);
    EXPECT_EQ(decorated.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
}

// Every page's first line and every laid-out line's start and end.
std::vector<int32_t> PageAndLineEdges(CALayoutManager& manager) {
    std::vector<int32_t> edges;
    for (int32_t page = 0; page <= manager.GetPageCount(); ++page) edges.push_back(manager.GetPage(page)->FirstLine);
    CALineTable& table = manager.GetMainArea()->Table();
    for (int32_t line = 0; line <= table.LastLaidOutLine; ++line) {
        // Both the start and the next start are kept, so a moved break shows up even when the
        // number of lines is unchanged.
        edges.push_back(table.GetLine(line)->StartPos());
        edges.push_back(table.GetLine(line)->NextStart);
    }
    return edges;
}

// A larger size over many pages lays out only the first paper at once; the others, laid out as
// they are asked for, end as a layout from scratch does.
TEST_F(CharAttrApplyTest, AChangeOverManyPagesLaysOutItsPapersAsTheyAreAskedFor) {
    std::u16string text;
    for (int32_t p = 0; p < 400; ++p) text += u"日本語の文書を作成して段落を編集します。\n";
    SetBodyText(text);
    CALayoutManager& manager = Manager();
    ASSERT_EQ(manager.LayoutAll(), 1);
    ASSERT_GE(manager.GetPageCount(), 6);
    // The range runs from the first line of page 1 up to, but not including, the first line of
    // page 5, so four whole pages change and text on both sides stays as it was.
    const int32_t first = manager.GetMainArea()->Table().GetLine(manager.GetPage(1)->FirstLine)->StartPos();
    const int32_t end = manager.GetMainArea()->Table().GetLine(manager.GetPage(5)->FirstLine)->StartPos();
    CCharAttrChange change;
    change.Set(A::kCharSize, {0, 2000});
    // Zeroed after the full layout, so that the count below holds only the lines the change itself
    // builds.
    manager.ResetFlowCounters();
    ASSERT_EQ(Apply(first, end, change), 1);
    EXPECT_EQ(At(end - 2).CharSize, 2000);
    // The bound is about one page's lines plus a small margin. Laying out all four changed pages
    // at once would exceed it.
    EXPECT_LT(manager.GetFlowCounters().LinesBuilt, manager.GetPage(1)->LastLine - manager.GetPage(1)->FirstLine + 8);
    // This layout finishes what the change left pending. Its edges are saved before the reset,
    // because the second layout starts from nothing and serves as the reference for the first.
    ASSERT_EQ(manager.LayoutAll(), 1);
    const std::vector<int32_t> edges = PageAndLineEdges(manager);
    ASSERT_EQ(manager.ResetLayout(0), 1);
    ASSERT_EQ(manager.LayoutAll(), 1);
    EXPECT_EQ(edges, PageAndLineEdges(manager));
}

TEST_F(CharAttrApplyTest, SpacingAndRunStatesOverARangeWithATab) {
    SetBodyText(u"ab\tcd");
    CCharAttrChange change;
    change.Set(A::kCharSpace, {0, 512});
    change.Set(A::kProhibitDivide, {0, 1});
    change.Set(A::kCharSize, {0, 1400});
    change.Set(A::kUnderLine, {0, 1});
    ASSERT_EQ(Apply(0, 5, change), 1);
    // Only a, b and c are alike: index 2 is the tab, and index 4 is d, the last character of the
    // range, which gets the run-end states instead.
    for (int32_t i : {0, 1, 3}) {
        EXPECT_EQ(At(i).CharSpace, 512) << i;
        EXPECT_EQ(Prohibit(At(i)), 2u) << i;
        EXPECT_EQ(At(i).CharSize, 1400) << i;
    }
    EXPECT_EQ(SpaceUnit(At(4)), 0u) << "spacing on all but the last character";
    EXPECT_EQ(Prohibit(At(4)), 3u) << "the last character ends the run";
    EXPECT_EQ(At(2).CharSize, 0) << "a tab takes no size";
    EXPECT_EQ(At(2).LineKinds & 0xF, 1) << "a tab takes the underline";
}

TEST_F(CharAttrApplyTest, AFieldWhoseTextIsGeneratedKeepsItsAttributes) {
    // a, a field of kind 65 with a parameter holding "xy", b.
    const std::u16string field{0x1C, 0, 12, 0, 65, 0, 0, 0, 12, 0, 0, 0x1F};
    const std::u16string param{0x1C, 1, 7, 0, 1, 1, 0x1D, u'x', u'y', 0x1E, 5, 0, 1, 0x1F};
    SetBodyText(u"a" + field + param + u"b");
    // The field has 12 units and the parameter 14, so a is at 0, the field at 1 to 12, the
    // parameter at 13 to 26 and b at 27, which makes the exclusive end 28.
    const auto end = static_cast<int32_t>(2 + field.size() + param.size());
    EXPECT_EQ(char_attr_apply::GetFieldTextLength(field + param + u"b"),
              static_cast<int32_t>(field.size() + param.size()));
    CCharAttrChange change;
    change.Set(A::kBold, {0, 1});
    ASSERT_EQ(Apply(0, end, change), 1);
    EXPECT_EQ(At(0).GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    EXPECT_EQ(At(end - 1).GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    // All 26 units between the two letters must stay blank, including the x and y inside the
    // parameter.
    for (int32_t i = 1; i < end - 1; ++i) EXPECT_EQ(At(i), CTextAttrRecord::Blank()) << i;
}

TEST_F(CharAttrApplyTest, ARangeThatStartsRightAfterAFieldItem) {
    // A decoration field's head takes the underline; the code of a field of kind 66 stays.
    for (const char16_t kind : {char16_t{50}, char16_t{66}}) {
        const std::u16string field{0x1C, 0, 12, 0, kind, 0, 0, 0, 12, 0, 0, 0x1F};
        const std::u16string param{0x1C, 1, 7, 0, 1, 1, 0x1D, u'x', u'y', 0x1E, 5, 0, 1, 0x1F};
        SetBodyText(u"a" + field + param + u"b");
        // The range starts at 13, the parameter's first unit, so the field item at 1 to 12 lies
        // outside it. For kind 50 the applier still has to reach back and change the head at 1;
        // for kind 66 it must not.
        const auto first = static_cast<int32_t>(1 + field.size());
        const auto end = static_cast<int32_t>(first + param.size() + 1);
        CCharAttrChange change;
        change.Set(A::kUnderLine, {0, 5});
        ASSERT_EQ(Apply(first, end, change), 1);
        EXPECT_EQ(At(1).LineKinds & 0xF, kind == 50 ? 5 : 0) << int(kind);
        EXPECT_EQ(At(first + 7).LineKinds & 0xF, kind == 50 ? 5 : 0) << int(kind) << ": the parameter's text";
        EXPECT_EQ(At(end - 1).LineKinds & 0xF, 5) << int(kind);
        EXPECT_EQ(At(0), CTextAttrRecord::Blank());

        CCharAttrCancel cancel;
        cancel.Set(A::kUnderLine);
        // Cancelling over the same range must reach back to the head in the same way, or the
        // underline would remain on a unit that the range does not show.
        ASSERT_EQ(Cancel(first, end, cancel), 1);
        EXPECT_EQ(At(1), CTextAttrRecord::Blank()) << int(kind);
        EXPECT_EQ(At(end - 1), CTextAttrRecord::Blank()) << int(kind);
    }
}

TEST_F(CharAttrApplyTest, ChangesOnlyInsideDecorationFields) {
    const std::u16string field{0x1C, 0, 12, 0, 52, 0, 0, 0, 12, 0, 0, 0x1F};
    const std::u16string param{0x1C, 1, 7, 0, 1, 1, 0x1D, u'x', 4, u'y', 0x1E, 5, 0, 1, 0x1F};
    SetBodyText(u"a" + field + param + u"b");
    const auto end = static_cast<int32_t>(2 + field.size() + param.size());
    // The parameter's text begins 7 units into it: x is at 20, control unit 4 at 21 and y at 22.
    const auto text = static_cast<int32_t>(1 + field.size() + 7);
    CCharAttrChange change;
    change.Set(A::kUnderLine, {0, 6});
    change.Set(A::kProhibitDivide, {0, 1});
    CStyleParaCursor cursor(State());
    char_attr_span::Span span;
    ASSERT_TRUE(char_attr_span::SelectRangeSpan(cursor, Range(0, end), span));
    // The span includes a and b, yet this call changes neither of them: outside a field the units
    // are passed over.
    ASSERT_EQ(char_attr_apply::ApplyChangeInFields(cursor, span, change), 1);
    EXPECT_EQ(At(0), CTextAttrRecord::Blank()) << "before the field";
    EXPECT_EQ(At(1).LineKinds & 0xF, 6) << "the field's head";
    EXPECT_EQ(At(text).LineKinds & 0xF, 6);
    EXPECT_EQ(At(text + 1), CTextAttrRecord::Blank()) << "control unit 4";
    EXPECT_EQ(At(text + 2).LineKinds & 0xF, 6);
    EXPECT_EQ(At(end - 1), CTextAttrRecord::Blank()) << "after the field";

    CCharAttrCancel cancel;
    cancel.Set(A::kUnderLine);
    ASSERT_EQ(char_attr_apply::CancelInFields(cursor, span, cancel), 1);
    EXPECT_EQ(At(text).LineKinds & 0xF, 0);
    EXPECT_EQ(Prohibit(At(text)), 2u) << "only the cancelled attribute goes";

    // The commands change only the fields' text while the document is in field mode.
    FieldModeDocument fieldMode;
    // The ordinary span appliers read the mode from the document site, so from here on the calls
    // that would change a and b leave them alone.
    EditRoot().SetDocumentSite(&fieldMode);
    CCharAttrChange underline;
    underline.Set(A::kUnderLine, {0, 3});
    ASSERT_EQ(char_attr_apply::ApplyChangeToSpan(cursor, span, underline), 1);
    EXPECT_EQ(At(0), CTextAttrRecord::Blank());
    EXPECT_EQ(At(text).LineKinds & 0xF, 3);
    ASSERT_EQ(char_attr_apply::CancelInSpan(cursor, span, cancel), 1);
    EXPECT_EQ(At(text).LineKinds & 0xF, 0);
    // The site is a local object, so it is detached while it still exists; otherwise the root
    // would be left pointing at a dead object.
    EditRoot().SetDocumentSite(nullptr);
}

TEST_F(CharAttrApplyTest, FieldsWhoseTextTakesTheChangeInOneOfTheirRecords) {
    // Kind 21: its head and the unit after its parameter take size, not bold; kind 71: the unit
    // after its parameter is changed as a character.
    struct Case {
        char16_t kind;
        int32_t tailUnits;
        bool headChanged;
        bool bold;
    };
    // After the field's 12 units and the parameter's 7, the tail of x units begins at 20. Only
    // that first unit of the tail is changed and 21 stays blank. The exclusive end is 27 with the
    // tail of 6 and 34 with the tail of 13.
    for (const Case c : {Case{21, 6, true, false}, Case{71, 13, false, true}}) {
        const std::u16string field{0x1C, 0, 12, 0, c.kind, 0, 0, 0, 12, 0, 0, 0x1F};
        const std::u16string param{0x1C, 1, 7, 0, 1, 1, 0x1D};
        SetBodyText(u"a" + field + param + std::u16string(static_cast<size_t>(c.tailUnits), u'x') + u"b");
        const auto end = static_cast<int32_t>(2 + field.size() + param.size()) + c.tailUnits;
        CCharAttrChange change;
        change.Set(A::kCharSize, {0, 1400});
        change.Set(A::kBold, {0, 1});
        ASSERT_EQ(Apply(0, end, change), 1);
        const int32_t after = 1 + static_cast<int32_t>(field.size() + param.size());
        EXPECT_EQ(At(1).CharSize, c.headChanged ? 1400 : 0) << int(c.kind);
        EXPECT_EQ(At(after).CharSize, 1400) << int(c.kind);
        EXPECT_EQ(At(after).GetSwitch(CTextAttrRecord::kBoldShift), c.bold ? 1u : 0u) << int(c.kind);
        EXPECT_EQ(At(after + 1), CTextAttrRecord::Blank()) << int(c.kind);
        EXPECT_EQ(At(end - 1).CharSize, 1400) << int(c.kind);
    }
}

TEST_F(CharAttrApplyTest, EmphasisFollowsTheFacesOfTheFont) {
    SetBodyText(u"ab");
    CStyleParaCursor cursor(State());
    CFontTable* table = char_font_setting::DocumentFontTable(cursor);
    ASSERT_NE(table, nullptr);
    int16_t serifBold = -1;
    int16_t sans = -1;
    ASSERT_EQ(table->FindOrAddByName(serifBold, u"DejaVu Serif,Bold"), 1);
    ASSERT_EQ(table->FindOrAddByName(sans, u"DejaVu Sans,Book"), 1);
    // Faces are compared by name, because the id of a face that is added on the way is chosen by
    // the table and not known beforehand.
    const auto faceOf = [&](uint16_t id) {
        CWString face;
        CWString style;
        EXPECT_TRUE(table->GetFaceName(static_cast<int16_t>(id), face));
        EXPECT_TRUE(table->GetStyleName(static_cast<int16_t>(id), style));
        return std::u16string(face.View()) + u"," + std::u16string(style.View());
    };

    // A face found by name takes the bold of the character's bold face.
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.Font = static_cast<uint16_t>(serifBold);
    CCharAttrChange change;
    plat::FontDescription sansFace;
    ASSERT_TRUE(table->GetDescription(sans, sansFace));
    // Slot 2 is the one that serves the letter a below and not the kanji. The change names the
    // plain "Book" face, so any bold in the result has to come from the record's old font.
    change.SetSlotFont(2, font_setting::kServiceFont, sans, sansFace);
    ASSERT_TRUE(char_font_setting::ApplyFontsToRecord(
        table, change, record, u'a', [](int16_t) -> int16_t { return -1; }, [] { return int16_t{-1}; }));
    // The record had the bold serif face, so it gets the bold face of the new family, whose style
    // name reads "bold" in Japanese, and not the id named in the change.
    EXPECT_EQ(faceOf(record.Font), u"DejaVu Sans,太字");
    // The character drawn bold by its state keeps the plain face.
    CTextAttrRecord emboldened = CTextAttrRecord::Blank();
    emboldened.Font = static_cast<uint16_t>(serifBold);
    emboldened.SetBold(true);
    ASSERT_TRUE(char_font_setting::ApplyFontsToRecord(
        table, change, emboldened, u'a', [](int16_t) -> int16_t { return -1; }, [] { return int16_t{-1}; }));
    // Here the bold state already carries the emphasis, so the font id is exactly the one in the
    // change. Taking the bold face as well would embolden the character twice.
    EXPECT_EQ(emboldened.Font, static_cast<uint16_t>(sans));
    // A kanji takes no Roman font.
    CTextAttrRecord kanji = CTextAttrRecord::Blank();
    EXPECT_FALSE(char_font_setting::ApplyFontsToRecord(
        table, change, kanji, u'字', [](int16_t) -> int16_t { return -1; }, [] { return int16_t{-1}; }));

    // Removing bold from a bold face takes the face without it.
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.Font = static_cast<uint16_t>(serifBold);
    // Assigning Font leaves the flags as they are, so the record is marked as not blank by hand.
    bold.Flags |= CTextAttrRecord::kNotBlank;
    // The first flag removes bold and the second italic. The serif font is replaced by the face
    // with the standard style, since the emphasis sat in the font and not in a state.
    char_font_setting::CancelEmphasisInRecord(table, true, false, bold);
    EXPECT_EQ(faceOf(bold.Font), u"DejaVu Serif,標準");
    EXPECT_EQ(bold.GetSwitch(CTextAttrRecord::kBoldShift), 0u);
    // A plain face only loses the state.
    CTextAttrRecord plain = CTextAttrRecord::Blank();
    plain.Font = static_cast<uint16_t>(sans);
    plain.SetItalic(true);
    char_font_setting::CancelEmphasisInRecord(table, false, true, plain);
    EXPECT_EQ(plain.Font, static_cast<uint16_t>(sans));
    EXPECT_EQ(plain.GetSwitch(CTextAttrRecord::kItalicShift), 0u);
}

TEST_F(CharAttrApplyTest, AFieldWithGeneratedTextKeepsItsFormatInItsParameterRecords) {
    const std::u16string field{0x1C, 0, 12, 0, 14, 0, 0, 0, 12, 0, 0, 0x1F};
    const std::u16string param{0x1C, 1, 7, 0, 1, 0, 0x1D, u'1', 0x1E, 5, 0, 1, 0x1F};
    SetBodyText(u"a" + field + param + u"b");
    const auto end = static_cast<int32_t>(2 + field.size() + param.size());
    // The field takes 1 to 12, so the parameter begins at 13. Its first four records, 13 to 16,
    // hold the format of the generated text: all four take the bold, only 13 takes the size, and
    // 17 is left blank.
    const auto slots = static_cast<int32_t>(1 + field.size());
    CCharAttrChange change;
    change.Set(A::kCharSize, {0, 1400});
    change.Set(A::kUnderLine, {0, 3});
    change.Set(A::kBold, {0, 1});
    ASSERT_EQ(Apply(0, end, change), 1);
    EXPECT_EQ(At(1).LineKinds & 0xF, 3) << "the head takes the decorations";
    EXPECT_EQ(At(1).CharSize, 0);
    EXPECT_EQ(At(slots).CharSize, 1400) << "the first parameter record the size";
    EXPECT_EQ(At(slots + 1).CharSize, 0);
    for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(At(slots + s).GetSwitch(CTextAttrRecord::kBoldShift), 1u) << s;
    EXPECT_EQ(At(slots + 4), CTextAttrRecord::Blank());

    CCharAttrChange style;
    style.Set(A::kStyleFormat, {0, 9});
    // The style format replaces what the previous change left in these records: 13 loses its size
    // and keeps only the style, and 14 goes back to blank, bold included.
    ASSERT_EQ(Apply(0, end, style), 1);
    EXPECT_EQ(At(1).StyleFormatId, 9);
    EXPECT_EQ(At(slots).StyleFormatId, 9);
    EXPECT_EQ(At(slots).CharSize, 0);
    EXPECT_EQ(At(slots + 1), CTextAttrRecord::Blank());
}

TEST_F(CharAttrApplyTest, ALongRangeIsChangedChunkByChunkAndCancelled) {
    std::u16string text(2500, u'字');
    // The tab is the last unit before 1024, so the unit treated differently sits right at a
    // power-of-two boundary. The indices checked below lie on both sides of 1024, at 2048 and at
    // the end of the range.
    text[1023] = u'\t';
    SetBodyText(text);
    CCharAttrChange change;
    change.Set(A::kBold, {0, 1});
    change.Set(A::kUnderLine, {0, 4});
    ASSERT_EQ(Apply(0, 2500, change), 1);
    for (int32_t i : {0, 1022, 1024, 1025, 2048, 2499}) {
        EXPECT_EQ(At(i).GetSwitch(CTextAttrRecord::kBoldShift), 1u) << i;
    }
    EXPECT_EQ(At(1023).GetSwitch(CTextAttrRecord::kBoldShift), 0u) << "the tab takes no bold";
    EXPECT_EQ(At(1023).LineKinds & 0xF, 4);

    CCharAttrCancel cancel;
    cancel.Set(A::kBold);
    ASSERT_EQ(Cancel(0, 2500, cancel), 1);
    EXPECT_EQ(At(0).GetSwitch(CTextAttrRecord::kBoldShift), 0u);
    EXPECT_EQ(At(2499).LineKinds & 0xF, 4) << "only the cancelled attribute goes";

    // One attribute by its code's route: a value the record cannot hold changes nothing.
    CStyleParaCursor cursor(State());
    char_attr_span::Span span;
    ASSERT_TRUE(char_attr_span::SelectRangeSpan(cursor, Range(0, 2500), span));
    // The underline kind has four bits, so 15 is the largest value that fits. Stored through the
    // mask, 16 would turn into 0; the call returns 0 instead.
    EXPECT_EQ(char_attr_apply::SetAttrOnSpan(cursor, span, A::kUnderLine, {0, 16}), 0);
    EXPECT_EQ(char_attr_apply::CancelAttrOnSpan(cursor, span, A::kUnderLine), 1);
    // Bold was cancelled earlier and the underline just now, so the records must equal a blank one
    // in full, the tab's included.
    for (int32_t i : {0, 1023, 2499}) EXPECT_EQ(At(i), CTextAttrRecord::Blank()) << i;
}

TEST_F(CharAttrApplyTest, ASpanPastTheTextsEndIsReadOnlyAsFarAsTheText) {
    SetBodyText(u"abcdef");
    CCharAttrChange change;
    change.Set(A::kBold, {0, 1});
    CStyleParaCursor cursor(State());
    char_attr_span::Span span;
    ASSERT_TRUE(char_attr_span::SelectRangeSpan(cursor, Range(0, 1), span));
    // The span is selected for one unit and then stretched by 4,194,304. Even at one byte per
    // unit, a buffer sized by the span would need 4 MiB, four times the limit checked below.
    span.end = span.first + (1 << 22);
    const alloc_test::AllocationMeter meter;
    EXPECT_EQ(char_attr_apply::ApplyChangeToSpan(cursor, span, change), 1);
    EXPECT_LT(meter.PeakBytes(), size_t{1} << 20) << "the buffer follows the text, not the span's end";
    // The last letter is bold although the selected range held only the first: the end is cut to
    // the text, not to the original range.
    EXPECT_EQ(At(5).GetSwitch(CTextAttrRecord::kBoldShift), 1u);
    // With the largest 32-bit value, adding anything to the end would overflow, so the end has to
    // be limited before it is used in sums.
    span.end = INT32_MAX;
    EXPECT_EQ(char_attr_apply::CancelAttrOnSpan(cursor, span, A::kBold), 1);
    EXPECT_EQ(At(0).GetSwitch(CTextAttrRecord::kBoldShift), 0u);
}

}  // namespace
}  // namespace vlk
