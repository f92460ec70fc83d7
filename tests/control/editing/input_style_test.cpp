// The input style at the caret: typed text takes its pending record, which follows the text
// before the caret; the input reference, the held attributes, cancels and the common record.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/char_attr_change.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_attr_commands.h"
#include "control/styles/font_table.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using testing::TypingTest;

// Whether xvlInputStyleChanged reported the Point and Bold groups.
class GroupLog : public testing::EventLog {
public:
    // The flags only ever go from false to true, so they tell whether a group was reported at
    // least once, however many reports came in.
    void InputStyleChanged(bool, bool p, bool b, bool, bool) override {
        point = point || p;
        bold = bold || b;
    }
    bool point = false;
    bool bold = false;
};

class InputStyleTest : public TypingTest {
protected:
    CInputStyle& Style() { return root_->GetEditSetup().GetInputStyle(); }
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record{};
        EXPECT_EQ(Body()->GetCharAttrs(index, 1, &record), 1);
        return record;
    }
    // "ab" with "b" bold and 1000 units large, laid out, the caret at `caret`.
    void BoldSecondCharacter(int32_t caret) {
        // Leaves "a" plain, so that the two characters differ in both weight and size and a test
        // can tell which of them a record was taken from.
        SetBodyText(u"ab");
        CTextAttrRecord bold = CTextAttrRecord::Blank();
        bold.SetBold(true);
        bold.CharSize = 1000;
        ASSERT_EQ(Body()->SetCharAttrs(1, 1, &bold), 1);
        // The attributes went straight into the store, so the layout is made again before the
        // caret is placed on it.
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
        PlaceCaret(caret);
    }
    void SetReference(uint32_t code) {
        // The old reference is cleared first because the new bits are added to those already set.
        // The code sits two bits up: 1 becomes 4, 2 becomes 8, and 0 leaves the field empty. The
        // paragraph is reloaded afterwards so that the pending record is taken by the new
        // reference.
        root_->GetCaret().ClearStateBits(caret_state::kInputReference);
        root_->GetCaret().SetStateBits(code << 2);
        root_->GetCaret().ReloadParagraph();
    }
};

TEST_F(InputStyleTest, TypedTextTakesTheRecordTheInputReferenceNames) {
    struct Case {
        const char* name;
        uint32_t reference;
        int32_t caret;
        bool bold;
    };
    // The text is "ab" with only "b" bold. With reference 0, caret 2 looks back at "b" and caret 1
    // at "a"; with reference 1, caret 1 looks at "b" instead. The last row stands right after "b"
    // and still gets no bold, as reference 2 looks at neither side.
    const Case cases[] = {
        {"the character before: after the bold one", 0, 2, true},
        {"the character before: after the plain one", 0, 1, false},
        {"at a paragraph's start the character at the caret", 0, 0, false},
        {"the character at the caret", 1, 1, true},
        {"none: the default record", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoldSecondCharacter(c.caret);
        SetReference(c.reference);
        ASSERT_EQ(Type(u"X"), 1);
        // The typed letter goes in at the caret, so its record is found at the caret's old index.
        EXPECT_EQ(RecordAt(c.caret).GetSwitch(CTextAttrRecord::kBoldShift), c.bold ? 1u : 0u);
    }
    SetReference(0);
}

TEST_F(InputStyleTest, PendingValuesGoToTypedTextAndCancelsGiveTheTextBack) {
    BoldSecondCharacter(1);
    CInputStyle& style = Style();
    EXPECT_FALSE(style.GetPending(input_attr::kUnderLine).has_value());
    // 0x13 has a bit above the low four, and what is left of it is 3.
    ASSERT_TRUE(style.SetPending(input_attr::kUnderLine, 0x13));
    ASSERT_TRUE(style.SetPending(input_attr::kItalic, 2));
    EXPECT_EQ(style.GetPending(input_attr::kUnderLine), 3) << "the low four bits";
    // A value of 2 turns italic off but still counts as set, which is not the same as the empty
    // value that a cancel leaves below.
    EXPECT_EQ(style.GetPending(input_attr::kItalic), 0) << "only 1 sets it on";
    EXPECT_FALSE(style.SetPending(input_attr::kAsideDot, 3));
    style.CancelPending(input_attr::kItalic);
    EXPECT_FALSE(style.GetPending(input_attr::kItalic).has_value());
    ASSERT_EQ(Type(u"X"), 1);
    const CTextAttrRecord typed = RecordAt(1);
    // The line kind alone is not enough: the flag checked next has to be set along with it for the
    // typed record to carry an underline.
    EXPECT_EQ(typed.LineKinds & 0xF, 3);
    EXPECT_NE(typed.Flags & CTextAttrRecord::kUnderLinePresent, 0u);
    EXPECT_EQ(typed.GetSwitch(CTextAttrRecord::kItalicShift), 0u);
}

TEST_F(InputStyleTest, HeldAttributesSurviveACaretMoveTheOthersFollowTheText) {
    // Both rounds make the same move from after "a" to after "b"; only the hold bit differs.
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held" : "not held");
        BoldSecondCharacter(1);
        if (hold) root_->GetCaret().SetStateBits(caret_state::kHoldInputStyle);
        // 700 is the size of neither character. After the move, 700 therefore means that the
        // pending value won, and 1000 that the size came from "b".
        ASSERT_TRUE(Style().SetPending(input_attr::kCharSize, 700));
        ASSERT_TRUE(Style().SetPending(input_attr::kUnderLine, 1));
        // The log is put in after the values are set, so it hears only the caret move. It lives
        // for one round, so the fixture's own log has to be back in place before the round ends.
        GroupLog log;
        Control().SetEventSink(&log);
        PlaceCaret(2);
        root_->GetCaret().ReloadParagraph();
        Control().SetEventSink(&log_);
        EXPECT_EQ(Style().GetPending(input_attr::kCharSize), hold ? 700 : 1000);
        EXPECT_FALSE(Style().GetPending(input_attr::kUnderLine).has_value()) << "the text decides";
        // Bold was not set as a pending value, so even while the style is held it comes from the
        // bold "b" before the caret.
        EXPECT_EQ(Style().GetPending(input_attr::kBold), 1);
        // Size and emphasis are reported only while the style is not held.
        EXPECT_EQ(log.point, !hold);
        EXPECT_EQ(log.bold, !hold);
        root_->GetCaret().ClearStateBits(caret_state::kHoldInputStyle);
    }
}

TEST_F(InputStyleTest, TheCommonRecordGoesToEveryUnitByItsKind) {
    CTextAttrRecord common = CTextAttrRecord::Blank();
    common.SetBold(true);
    common.CharSize = 900;
    common.SetProhibitDivide(true, false);
    CTextAttrRecord own = CTextAttrRecord::Blank();
    own.Font = 7;
    // The four units are a letter, a tab, a second letter whose record already has a font, and the
    // control unit 4; each is treated differently.
    const std::u16string units = u"a\tb\x04";
    std::array<CTextAttrRecord, 4> records{CTextAttrRecord::Blank(), CTextAttrRecord::Blank(), own,
                                           CTextAttrRecord::Blank()};
    ASSERT_EQ(Style().MakeInsertRecords(common, units, records), 1);
    EXPECT_EQ(records[0], common);
    EXPECT_EQ(records[1].CharSize, 0) << "a tab takes no size";
    EXPECT_EQ(records[1].GetSwitch(CTextAttrRecord::kBoldShift), 0u);
    // An own record is filled up, not replaced: font 7 stays and the missing size is taken from
    // the common record.
    EXPECT_EQ(records[2].Font, 7) << "its own font kept";
    EXPECT_EQ(records[2].CharSize, 900);
    EXPECT_EQ(records[3].GetSwitch(CTextAttrRecord::kProhibitDivideShift), 2u) << "unit 4 keeps prohibit-divide";
    // The prohibit-divide bits are taken out so that the rest of the record can be compared with a
    // blank one in a single step.
    records[3].Flags &= ~(3u << CTextAttrRecord::kProhibitDivideShift);
    EXPECT_EQ(records[3], CTextAttrRecord::Blank()) << "a control unit takes the default record";
    // Two records cannot hold four units, so the call is refused with 0.
    EXPECT_EQ(Style().MakeInsertRecords(common, units, std::span(records).first(2)), 0);
}

// A Japanese face (every script) and a Roman one (Latin letters and digits) in the document's
// font table.
struct ScriptFaces {
    int16_t japanese = -1;
    int16_t roman = -1;
};

// Uses EXPECT and an early return, as ASSERT cannot be used in a function that returns a value.
// Without a table both ids stay -1.
ScriptFaces AddScriptFaces(CInputStyle& style) {
    ScriptFaces faces;
    CFontTable* table = style.FontTable();
    EXPECT_NE(table, nullptr);
    if (table == nullptr) return faces;
    EXPECT_EQ(table->FindOrAddByName(faces.japanese, u"IPAGothic,Regular"), 1);
    EXPECT_EQ(table->FindOrAddByName(faces.roman, u"DejaVu Sans,Book"), 1);
    return faces;
}

TEST_F(InputStyleTest, ReplacementTextTakesTheScriptFontsOfItsClasses) {
    // The font ids are given out by the table, so the cases below are built from them and not from
    // fixed numbers.
    const ScriptFaces faces = AddScriptFaces(Style());
    const std::u16string units = u"a字1";
    CTextAttrRecord roman = CTextAttrRecord::Blank();
    roman.Font = static_cast<uint16_t>(faces.roman);
    roman.CharSize = 1200;
    // 0xFFFF in a record's font stands for no font, which is how a unit that the base font does
    // not suit is left.
    const uint16_t none = 0xFFFF;
    struct Case {
        const char* name;
        bool hold;
        uint16_t baseFont;
        std::array<uint16_t, 3> fonts;
        uint16_t size;
    };
    const auto j = static_cast<uint16_t>(faces.japanese);
    const auto r = static_cast<uint16_t>(faces.roman);
    // Each row gives the fonts for "a", "字" and "1" in that order. Without hold the base's font
    // goes only to the units of its own script and its size to all three. With hold the base is
    // passed over: the fonts come from the slots, and the size is 0 because none is pending,
    // although the base has 1200.
    const Case cases[] = {
        {"the base's Roman font: a kanji takes none", false, r, {r, none, r}, 1200},
        {"the base's Japanese font: no Roman font from it", false, j, {none, j, none}, 1200},
        {"no font: copies of the base", false, none, {none, none, none}, 1200},
        {"held: the style's script fonts and size", true, r, {r, j, r}, 0},
    };
    // No font is set for digits; they follow the Roman slot, which is why "1" gets the Roman font
    // in the held row.
    Style().SetFontForSlot(faces.japanese, CInputStyle::kJapaneseSlot);
    Style().SetFontForSlot(faces.roman, CInputStyle::kRomanSlot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hold) root_->GetCaret().SetStateBits(caret_state::kHoldInputStyle);
        CTextAttrRecord base = roman;
        base.Font = c.baseFont;
        std::array<CTextAttrRecord, 3> records{};
        Style().MakeReplaceRecords(base, units, records);
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].Font, c.fonts[i]) << i;
            EXPECT_EQ(records[i].CharSize, c.size) << i;
        }
        // The bit is cleared after each row, so that a row without hold does not depend on where
        // it stands in the table.
        root_->GetCaret().ClearStateBits(caret_state::kHoldInputStyle);
    }
}

TEST_F(InputStyleTest, TheCompositionReadsPendingValuesElseTheTextAtTheCaret) {
    const ScriptFaces faces = AddScriptFaces(Style());
    SetBodyText(u"ab");
    CTextAttrRecord text = CTextAttrRecord::Blank();
    text.CharHRatio = 80;
    text.Font = static_cast<uint16_t>(faces.japanese);
    text.Flags |= CTextAttrRecord::kNotBlank;
    // Both characters get the same record, so it does not matter which side of caret 1 is read.
    ASSERT_EQ(Body()->SetCharAttrs(0, 2, std::array{text, text}.data()), 2);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    PlaceCaret(1);
    // Nothing is pending yet, so the answer falls through to the text, which has 80 in one
    // direction. The other direction is set neither in the text nor as a pending value and ends at
    // the plain 100.
    EXPECT_EQ(Style().CompositionRatio(true), 80) << "the text's";
    EXPECT_EQ(Style().CompositionRatio(false), 100) << "none set anywhere";
    EXPECT_EQ(Style().CompositionFont(CInputStyle::kRomanSlot), faces.japanese) << "the text's";
    // From here on pending values come first: 150 hides the text's 80, and the Roman slot hides
    // the text's font.
    ASSERT_TRUE(Style().SetPending(input_attr::kCharHRatio, 150));
    Style().SetFontForSlot(faces.roman, CInputStyle::kRomanSlot);
    EXPECT_EQ(Style().CompositionRatio(true), 150);
    EXPECT_EQ(Style().CompositionFont(CInputStyle::kRomanSlot), faces.roman);
    EXPECT_EQ(Style().CompositionFont(CInputStyle::kJapaneseSlot), faces.japanese) << "the text's, none pending";
}

TEST_F(InputStyleTest, OverwrittenTextTakesTheScriptFontsOfItsClasses) {
    const ScriptFaces faces = AddScriptFaces(Style());
    SetBodyText(u"xxxx");
    PlaceCaret(0);
    Style().SetFontForSlot(faces.japanese, CInputStyle::kJapaneseSlot);
    Style().SetFontForSlot(faces.roman, CInputStyle::kRomanSlot);
    // Mode 1 overwrites the text and 0 goes back to inserting. Of the four letters, "字" takes the
    // place of two and "a" of one, so one is left.
    root_->GetEditSetup().SetInsertMode(1);
    ASSERT_EQ(Type(u"字a"), 1);
    root_->GetEditSetup().SetInsertMode(0);
    EXPECT_EQ(BodyText(), u"字ax") << "the full-width character takes two columns";
    EXPECT_EQ(RecordAt(0).Font, static_cast<uint16_t>(faces.japanese));
    EXPECT_EQ(RecordAt(1).Font, static_cast<uint16_t>(faces.roman));
}

// Reports of the paragraph-style group: xvlPresentStyleChanged's and xvlInputStyleChanged's.
class ParagraphStyleLog : public testing::EventLog {
public:
    // Adds one only when the paragraph-style flag is set, so reports about other groups do not
    // disturb the counts.
    void PresentStyleChanged(bool, bool, bool paragraphStyle) override { present += paragraphStyle ? 1 : 0; }
    void InputStyleChanged(bool, bool, bool, bool, bool paragraphStyle) override { input += paragraphStyle ? 1 : 0; }
    int present = 0;
    int input = 0;
};

TEST_F(InputStyleTest, AParagraphOfAnotherStyleIsReported) {
    SetBodyText(u"ab\ncd\nef");
    {
        // The block ends the cursor's life before the layout it works on is reset.
        CParaCursor cursor(State());
        ASSERT_NE(cursor.SelectText(0), 0);
        ASSERT_GE(cursor.SeekPara(1), 0);
        const char16_t style = 12;
        ASSERT_EQ(cursor.SetParaAttrValue(para_key::kStyle, 1, &style, true), 1);
    }
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    // Placed as a caret move places it.
    const auto moveTo = [&](int32_t index) { ASSERT_NE(root_->GetCaret().MoveToCharIndex(index, 0, 0), 0); };
    // Moved before the log is put in, so that the first placement does not count.
    moveTo(0);
    ParagraphStyleLog log;
    Control().SetEventSink(&log);
    moveTo(1);
    EXPECT_EQ(log.present, 0) << "the same paragraph";
    EXPECT_EQ(log.input, 0);
    // Index 4 lies in the second paragraph, the only one given style 12. The move is reported once
    // through each of the two events.
    moveTo(4);
    EXPECT_EQ(log.present, 1) << "into the styled paragraph";
    EXPECT_EQ(log.input, 1);
    moveTo(Body()->GetCount() - 1);  // the style's entry moved the last paragraph on
    EXPECT_EQ(log.present, 2) << "out of it again";
    EXPECT_EQ(log.input, 2);
    Control().SetEventSink(&log_);
}

TEST_F(InputStyleTest, ScriptFontsFollowTheirLinksWhenSetAndCancelled) {
    CInputStyle& style = Style();
    using Fonts = CInputStyle::ScriptFonts;
    style.SetFontForSlot(5, CInputStyle::kJapaneseSlot);
    // The four values stand for Japanese, kana, Roman and numeric. Only the first was set, and the
    // 5 reaches numeric by way of Roman.
    EXPECT_EQ(style.GetScriptFonts(), (Fonts{5, 5, 5, 5})) << "kana and roman follow it, numeric the roman";
    style.SetFontForSlot(7, CInputStyle::kRomanSlot);
    // Roman now has a font of its own, and numeric still follows it, so both change to 7 while
    // kana stays with 5.
    EXPECT_EQ(style.GetScriptFonts(), (Fonts{5, 5, 7, 7}));
    EXPECT_EQ(style.GetFontLink(CInputStyle::kRomanSlot), CInputStyle::kOwnFont);
    // A follow value in place of a font id changes the link: numeric leaves Roman's 7 and takes
    // Japanese's 5.
    style.SetFontForSlot(font_setting::kFollowJapanese, CInputStyle::kNumericSlot);
    EXPECT_EQ(style.GetScriptFonts(), (Fonts{5, 5, 7, 5}));
    style.CancelFont(CInputStyle::kJapaneseSlot);
    // Cancelling the Japanese font empties each slot that follows it, numeric included. Roman
    // keeps its own 7.
    EXPECT_EQ(style.GetScriptFonts(), (Fonts{-1, -1, 7, -1}));
    EXPECT_EQ(style.GetPendingRecord().Font, 5) << "the record's font stays while a script font is left";
    style.SetFontForSlot(font_setting::kFollowRoman, CInputStyle::kNumericSlot);
    // Linked to Roman again, numeric has a font at once, without being set to 7 itself.
    EXPECT_EQ(style.GetScriptFonts(), (Fonts{-1, -1, 7, 7}));
    style.CancelFont(CInputStyle::kRomanSlot);
    EXPECT_EQ(style.GetScriptFonts(), (Fonts{-1, -1, -1, -1}));
    EXPECT_EQ(style.GetPendingRecord().Font, 0xFFFF) << "none left";
}

// Counts the reports of xvlInputStyleChanged.
class InputStyleLog : public testing::EventLog {
public:
    // Counts each report whatever groups it names, so one change that is told twice would show.
    void InputStyleChanged(bool, bool, bool, bool, bool) override { ++reports; }
    int reports = 0;
};

TEST_F(InputStyleTest, ReverseOnAgainIsReportedUnlessItIsTheValueOne) {
    InputStyleLog log;
    Control().SetEventSink(&log);
    struct Step {
        int32_t value;
        int reports;  // after the step
    };
    // The counts run on over the steps. Going to 1 reports once and 1 again is silent; 2, -1 and
    // the first 0 each add one, giving 4; the second 0 changes nothing.
    const Step steps[] = {{1, 1}, {1, 1}, {2, 2}, {-1, 3}, {0, 4}, {0, 4}};
    for (const Step& step : steps) {
        ASSERT_TRUE(Style().SetPending(input_attr::kReverse, step.value));
        EXPECT_EQ(log.reports, step.reports) << step.value;
    }
    Control().SetEventSink(&log_);
}

TEST_F(InputStyleTest, AFontOfTheTableDropsTheEmphasisAFontFoundByTheServiceKeepsIt) {
    const ScriptFaces faces = AddScriptFaces(Style());
    // Bold is set anew in each round, because the round with true drops it. The font is taken in
    // both; only the emphasis depends on the second argument.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "of the table" : "through the service");
        ASSERT_TRUE(Style().SetPending(input_attr::kBold, 1));
        Style().SetWholeFont(faces.japanese, cancel);
        EXPECT_EQ(Style().GetPending(input_attr::kBold).has_value(), !cancel);
        EXPECT_EQ(Style().GetPendingRecord().Font, static_cast<uint16_t>(faces.japanese));
    }
    // ClearEmphasis is tried with italic, as bold may still be pending from the last round.
    ASSERT_TRUE(Style().SetPending(input_attr::kItalic, 1));
    Style().ClearEmphasis();
    EXPECT_FALSE(Style().GetPending(input_attr::kItalic).has_value());
}

TEST_F(InputStyleTest, TypingInAnotherFontThanTheTextAtTheCaretReportsTheFonts) {
    const ScriptFaces faces = AddScriptFaces(Style());
    SetBodyText(u"ab");
    CTextAttrRecord text = CTextAttrRecord::Blank();
    text.Font = static_cast<uint16_t>(faces.roman);
    text.Flags |= CTextAttrRecord::kNotBlank;
    ASSERT_EQ(Body()->SetCharAttrs(0, 2, std::array{text, text}.data()), 2);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    PlaceCaret(2);
    // Set before the log is put in, so that the report of this change is not mistaken for one made
    // by typing.
    Style().SetFontForSlot(faces.japanese, CInputStyle::kJapaneseSlot);
    InputStyleLog log;
    Control().SetEventSink(&log);
    struct Case {
        std::u16string units;
        int reports;
    };
    // The roman font follows the Japanese one: a Latin letter takes it too.
    const Case cases[] = {{u"字", 1}, {u"a", 1}};
    for (const Case& c : cases) {
        std::array<CTextAttrRecord, 1> records{};
        // Started from zero for each unit: each call has to report by itself, as the text at the
        // caret stays in the Roman font.
        log.reports = 0;
        Style().MakeTypedRecords(c.units, records);
        EXPECT_EQ(records[0].Font, static_cast<uint16_t>(faces.japanese));
        EXPECT_EQ(log.reports, c.reports);
    }
    Style().SetFontForSlot(faces.roman, CInputStyle::kRomanSlot);
    std::array<CTextAttrRecord, 1> records{};
    // Zeroed after the Roman slot is set, so that only the call below is counted. The letter now
    // gets the same font as the text before the caret, and there is nothing to report.
    log.reports = 0;
    Style().MakeTypedRecords(u"a", records);
    EXPECT_EQ(records[0].Font, static_cast<uint16_t>(faces.roman));
    EXPECT_EQ(log.reports, 0) << "the font of the text at the caret";
    // The log is local to this test, so the fixture's own goes back before it is destroyed.
    Control().SetEventSink(&log_);
}

}  // namespace
}  // namespace vlk
