// The style format object by member name: its reads of the record's fields and their unset
// markers, the setters (SetStyleItem's argument rules, SetIndent, Unit) with their refusals, the
// default records, renaming and deleting.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_array.h"
#include "control/automation/formats/para_style.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "control/editing/style_para_cursor.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/style_file_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/styles/profile_values.h"
#include "platform/registry/registry.h"
#include "tests/control/automation/formats/style_formats_fixture.h"
#include "tests/control/editing/layout_box_text.h"

namespace vlk::style_formats_test {
namespace {

namespace sr = style_format_result;
using automation_test::CallWithPositions;

// Positions count from 0, so the last argument, the rank level, is at 50.
constexpr size_t kStyleItemArgs = 51;

// The tests look at a style from two sides: through its members, as a macro sees it, and through
// the record that the sheet holds under the same id. NewStyle makes and holds a style, Read and
// Call give the member side, and Stored gives the record side. A style object answers from its own
// copy of the record, so a test that writes to the sheet directly has to fetch the style again
// before reading.
class StyleFormatTest : public StyleFormatsFixture {
protected:
    // A new style of the document's collection, held by the test.
    kelto::CDispatchPart& NewStyle(const char16_t* name, int32_t type) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(Add(Styles(), name, type), 0);
        // The reference returned stays good for the whole test: held_ keeps a counted pointer to
        // the object, and when the vector grows only those pointers move.
        held_.emplace_back(Item(Styles(), name));
        return *held_.back().Get();
    }
    // The cast is unchecked, so only a part that belongs to a style format object may be passed,
    // not the paragraph style object that one test also makes.
    CStyleFormat& Object(kelto::CDispatchPart& part) { return *static_cast<CStyleFormat*>(part.GetOuterObject()); }
    // SetStyleItem with the arguments given at their positions.
    int32_t SetStyleItem(kelto::CDispatchPart& style, const std::vector<std::pair<size_t, kelto::CMacroArgSpec>>& given) {
        return CallWithPositions(style, u"SetStyleItem", kStyleItemArgs, given, last_).ToLong();
    }
    // For a member that answers text or an array only the nullopt case means anything here; such
    // tests use Call and look at the text or array.
    std::optional<double> Read(kelto::CDispatchPart& style, const char16_t* name) {
        const MemberAnswer answer = Call(style, name, kPropertyGet);
        if (answer.empty) return std::nullopt;
        return answer.number;
    }
    // The style's record as the sheet holds it.
    const CTextLayoutStyle& Stored(kelto::CDispatchPart& style) {
        // The record is looked up by id at each call and must still be in the sheet, so this
        // cannot be used after a successful Delete.
        return *Sheet().FindTextStyleRecord(Object(style).Id());
    }
    // The slots are numbered from 1. The argument built from the array holds a raw pointer, so the
    // returned owner must outlive the call.
    static std::unique_ptr<kelto::MacroArray> Array(std::initializer_list<double> values) {
        auto array = std::make_unique<kelto::MacroArray>();
        int32_t index = 1;
        for (const double value : values) array->Slot(index++).SetDouble(value);
        return array;
    }

    std::vector<plat::ComPtr<kelto::CDispatchPart>> held_;
};

// These are the members that must read Empty on a style nobody has set. Type is left out because
// it has a value from the start.
constexpr const char16_t* kAttributeReads[] = {
    u"CharSize",       u"CharAdjustment",  u"CharVRatio",       u"CharHRatio",         u"SlantVAngle",
    u"SlantHAngle",    u"RotateAngle",     u"OpenFaceEdge",     u"OpenFacePattern",    u"BoldEdge",
    u"Pattern",        u"UnderLine",       u"UpperLine",        u"StrikeThrough",      u"CharBorder",
    u"CharColor",      u"DecoColor",       u"AbsCharSpace",     u"RelCharSpace",       u"AbsBaseShift",
    u"RelBaseShift",   u"Reverse",         u"JapaneseFontName", u"KanaFontName",       u"RomanFontName",
    u"NumericFontName", u"Shadow",         u"ShadowColor",      u"Closeness",          u"ProhibitDivide",
    u"AsideDot",       u"LineLength",      u"BasePosition",     u"LineSpacingType",    u"RelLineSpacing",
    u"AbsLineSpacing", u"RelLineSpace",    u"AbsLineSpace",     u"ChainedLine",        u"CommentLine",
    u"ContentLine",    u"RelParaTopSpace", u"RelParaBottomSpace", u"AbsParaTopSpace",  u"AbsParaBottomSpace",
    u"Alignment",      u"LineEndType",     u"RelFreeTab",       u"AbsFreeTab",         u"RelIndentHead",
    u"RelIndentEnd",   u"RelIndentHeadShift", u"RelIndentEndShift", u"AbsIndentHead",  u"AbsIndentEnd",
    u"AbsIndentHeadShift", u"AbsIndentEndShift", u"RankLevel",
};

TEST_F(StyleFormatTest, AFreshStyleReadsEveryAttributeEmpty) {
    // Both kinds are asked for the whole list, so a character style must also answer Empty for
    // paragraph members such as Alignment.
    for (const int32_t type : {1, 2}) {
        kelto::CDispatchPart& style = NewStyle(type == 1 ? u"文字" : u"段落", type);
        EXPECT_EQ(Long(style, u"Type", kPropertyGet), type);
        for (const char16_t* name : kAttributeReads) EXPECT_EQ(Read(style, name), std::nullopt) << plat::Utf16ToUtf8(name);
    }
}

// The stored fields as the reads show them: the following fonts, the spacing rounding, the line
// spacing codes and the conditions on their selectors.
TEST_F(StyleFormatTest, ReadsShowTheStoredFieldsInTheirUnits) {
    kelto::CDispatchPart& style = NewStyle(u"見出し", 2);
    // The record is copied, changed and written back whole, which lets the test store markers and
    // codes directly. The same copy is reused further down, so fields set here are still in it for
    // the later writes.
    CTextLayoutStyle r = Stored(style);
    // The cursor serves only to turn a font name into the id that the record stores.
    CStyleParaCursor fonts(GetEditRoot(engine_.Control())->GetLayoutState());
    const CCharFontArg gothic = fonts.ParseFontArg(*test::MakeFrame({test::Text(u"IPAGothic")})->GetItem(0), 0);
    ASSERT_EQ(gothic.status == 0 || gothic.status == 5, true);
    r.FontIds[0] = gothic.id;
    r.FontIds[1] = -2;  // the kana font follows the Japanese font
    r.FontIds[2] = -1;
    // The numeric font follows the Roman font, which is set to none just above, so it has nothing
    // to follow and must read Empty.
    r.FontIds[3] = -3;
    // This mode keeps the line length out of the way. With mode 0 and a length, as set further
    // down, a paragraph style gives no relative character spacing and the read of 50 would fail.
    r.LineLengthMode = 1;
    r.CharSpaceMode = 0;
    r.CharSpace = 512;
    r.LineSpacingType = 4;
    r.IndentMode = 1;
    r.IndentHead = 250;
    // The field holds the head indent and the shift together: 450 - 250 = 200, which reads as a
    // shift of 2.0. The head itself, 250, reads as 2.5.
    r.IndentHeadShiftBase = 450;
    r.TabPosMode = 0;
    // The count says three, but the third position holds the unset marker 0x7FFFFFFF, so the list
    // read has only the positions 4 and 8.
    r.TabCount = 3;
    r.TabPositions[0] = 4;
    r.TabPositions[1] = 8;
    r.TabPositions[2] = 0x7FFFFFFF;
    ASSERT_EQ(Sheet().ModifyTextStyle(Object(style).Id(), &r, std::nullopt, 1), 1);
    Item(Styles(), u"見出し");  // the hand-out refreshes the copy

    // A stored spacing of 512 reads as 50. The SetStyleItem test checks the same pair the other
    // way round.
    EXPECT_EQ(Read(style, u"RelCharSpace"), 50);
    EXPECT_EQ(Read(style, u"AbsCharSpace"), std::nullopt);
    // The stored code differs from the one a macro sees: 4 in the record is type 1 at the member.
    EXPECT_EQ(Read(style, u"LineSpacingType"), 1);
    EXPECT_EQ(Read(style, u"AbsIndentHead"), 2.5);
    EXPECT_EQ(Read(style, u"AbsIndentHeadShift"), 2.0);
    EXPECT_EQ(Read(style, u"RelIndentHead"), std::nullopt) << "the indents are absolute";
    EXPECT_EQ(Read(style, u"AbsIndentEnd"), std::nullopt) << "unset";
    const MemberAnswer tabs = Call(style, u"RelFreeTab", kPropertyGet);
    ASSERT_NE(tabs.array, nullptr);
    EXPECT_EQ(tabs.array->Count(), 2u) << "the list ends at the first unset position";
    EXPECT_EQ(Call(style, u"JapaneseFontName", kPropertyGet).text, Call(style, u"KanaFontName", kPropertyGet).text);
    EXPECT_TRUE(Call(style, u"RomanFontName", kPropertyGet).empty);
    EXPECT_TRUE(Call(style, u"NumericFontName", kPropertyGet).empty) << "follows a Roman font of none";

    r.LineLengthMode = 0;
    // The length is stored in half units, so 81 reads as 40.5.
    r.LineLength = 81;
    ASSERT_EQ(Sheet().ModifyTextStyle(Object(style).Id(), &r, std::nullopt, 1), 1);
    Item(Styles(), u"見出し");
    EXPECT_EQ(Read(style, u"LineLength"), 40.5);
    EXPECT_EQ(Read(style, u"RelCharSpace"), std::nullopt) << "a paragraph style with its line length";
    // None of these three stored codes has a type to show, so the member must answer Empty and not
    // pass the raw code on.
    for (const uint8_t code : {0, 8, 9}) {
        r.LineSpacingType = code;
        ASSERT_EQ(Sheet().ModifyTextStyle(Object(style).Id(), &r, std::nullopt, 1), 1);
        Item(Styles(), u"見出し");
        EXPECT_EQ(Read(style, u"LineSpacingType"), std::nullopt) << int{code};
    }
}

TEST_F(StyleFormatTest, SetStyleItemTakesItsArgumentsAsTheRulesSay) {
    kelto::CDispatchPart& style = NewStyle(u"本文", 2);
    // The lambda is called at once, and the array it fills with 2, 4 and so on up to 80 stays
    // owned by the test while the arguments point to it. With 40 entries it goes past the 32 tabs
    // a record keeps.
    const auto manyTabs = [] {
        auto array = std::make_unique<kelto::MacroArray>();
        for (int32_t i = 1; i <= 40; ++i) array->Slot(i).SetLong(i * 2);
        return array;
    }();
    const auto zeroTab = Array({0});
    // Each case names the arguments to give by position, one member to read afterwards and the
    // number expected, with nullopt for Empty.
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, kelto::CMacroArgSpec>> given;
        const char16_t* member;
        std::optional<double> read;
    };
    // Several positions count only with others. A head indent at 28 is dropped unless the end
    // shift at 31 comes with it; then it reads as 5. Line spacing type 7 is not taken, so the
    // value 6 at position 37 becomes the absolute spacing. A size alone also sets the relative
    // character spacing to 0, where Empty might be expected.
    const Case cases[] = {
        {"size only: relative spacing 0", {{0, test::Double(10.5)}}, u"RelCharSpace", 0},
        {"size only: the size", {{0, test::Double(10.5)}}, u"CharSize", 10.5},
        {"size only: the rest unset", {{0, test::Double(10.5)}}, u"Alignment", std::nullopt},
        {"relative spacing 50", {{5, test::Long(50)}}, u"RelCharSpace", 50},
        {"line spacing type 1", {{36, test::Long(1)}}, u"LineSpacingType", 1},
        {"line spacing type 7 falls through", {{36, test::Long(7)}, {37, test::Double(6)}}, u"AbsLineSpacing", 6},
        {"a head without an end shift", {{28, test::Double(5)}}, u"AbsIndentHead", std::nullopt},
        {"an absolute indent", {{28, test::Double(5)}, {31, test::Double(1)}}, u"AbsIndentHead", 5},
        {"a relative indent", {{32, test::Long(3)}, {33, test::Long(1)}, {35, test::Long(1)}}, u"RelIndentEndShift", 1},
        {"a single tab at 0", {{48, kelto::CMacroArgSpec().SetArray(zeroTab.get())}}, u"AbsFreeTab", std::nullopt},
        {"relative spaces in tenths", {{41, test::Long(3)}}, u"RelParaTopSpace", 3},
        {"the rank level", {{50, test::Long(2)}}, u"RankLevel", 2},
    };
    // The call answers 0 even when an argument is dropped, so only the read can tell the cases
    // apart. All cases run in order on one style, so a new case must hold whatever the earlier
    // ones left behind.
    for (const Case& c : cases) {
        ASSERT_EQ(SetStyleItem(style, c.given), 0) << c.what;
        EXPECT_EQ(Read(style, c.member), c.read) << c.what;
    }
    ASSERT_EQ(SetStyleItem(style, {{36, test::Long(1)}}), 0);
    // Type 1 at the member is stored as 4, the reverse of the mapping that the reading test
    // checks.
    EXPECT_EQ(Stored(style).LineSpacingType, 4);
    EXPECT_EQ(Stored(style).StyleFlag232, 4) << "both pairs";
    ASSERT_EQ(SetStyleItem(style, {{5, test::Long(50)}}), 0);
    EXPECT_EQ(Stored(style).CharSpace, 512);
    // Position 49 takes the relative tabs, while the zero tab case above uses 48 for the absolute
    // ones. The count is cut from 40 to 32.
    ASSERT_EQ(SetStyleItem(style, {{49, kelto::CMacroArgSpec().SetArray(manyTabs.get())}}), 0);
    EXPECT_EQ(Stored(style).TabCount, 32);
    const MemberAnswer tabs = Call(style, u"RelFreeTab", kPropertyGet);
    ASSERT_NE(tabs.array, nullptr);
    EXPECT_EQ(tabs.array->Count(), 32u);

    // A kana or numeric font given by name is that font; the following codes follow the
    // Japanese and the Roman font.
    ASSERT_EQ(SetStyleItem(style, {{8, test::Text(u"IPAMincho")}, {9, test::Text(u"IPAGothic")}, {11, test::Long(3)}}), 0);
    // A font name is answered with the font's own style after a comma, so the text read is longer
    // than the name that was given.
    EXPECT_EQ(Call(style, u"KanaFontName", kPropertyGet).text, u"IPAGothic,標準");
    // The argument 3 is a code here, not a font: it is stored as -3, and the numeric font then
    // follows the Roman one.
    EXPECT_EQ(Stored(style).FontIds[3], -3);
    ASSERT_EQ(SetStyleItem(style, {{8, test::Text(u"IPAMincho")}, {9, test::Long(2)}, {11, test::Text(u"IPAGothic")}}), 0);
    // In the same way code 2 for the kana font is stored as -2, and the member shows the name of
    // the Japanese font.
    EXPECT_EQ(Stored(style).FontIds[1], -2);
    EXPECT_EQ(Call(style, u"KanaFontName", kPropertyGet).text, Call(style, u"JapaneseFontName", kPropertyGet).text);
    EXPECT_EQ(Call(style, u"NumericFontName", kPropertyGet).text, u"IPAGothic,標準");
    // Both are given as plain names, but equal fonts are not stored as two ids.
    ASSERT_EQ(SetStyleItem(style, {{8, test::Text(u"IPAMincho")}, {10, test::Text(u"IPAMincho")}}), 0);
    EXPECT_EQ(Stored(style).FontIds[2], -2) << "a Roman font that is the Japanese one follows it";
}

TEST_F(StyleFormatTest, SetIndentAndUnitStoreTheirRecordsAndARefusalKeepsThePreviousOne) {
    kelto::CDispatchPart& style = NewStyle(u"字下げ", 2);
    // The arguments are head, end, head shift, end shift and unit. The head stays at 1, so a shift
    // alone tells one call from another. Unit 1 is absolute and 0 relative; 2 is refused.
    const auto indent = [&](double headShift, int32_t unit) {
        return Long(style, u"SetIndent", kMethodCall,
                    {test::Double(1), test::Double(0), test::Double(headShift), test::Double(0), test::Long(unit)});
    };
    EXPECT_EQ(indent(2.5, 1), 0);
    EXPECT_EQ(Read(style, u"AbsIndentHeadShift"), 2.5);
    EXPECT_EQ(indent(4, 2), sr::kFailed);
    EXPECT_EQ(Read(style, u"AbsIndentHeadShift"), 2.5) << "a refusal keeps the previous record";
    // The stored field is head plus shift in hundredths: 100 + 250 = 350. The refused call with a
    // shift of 4 would have changed it.
    EXPECT_EQ(Stored(style).IndentHeadShiftBase, 350);
    EXPECT_EQ(indent(3, 0), 0);
    EXPECT_EQ(Read(style, u"RelIndentHeadShift"), 3);

    const MemberAnswer units = Call(style, u"Unit", kPropertyGet);
    ASSERT_NE(units.array, nullptr);
    // These are the codes a new style starts with. They are checked before the put, so that the 2
    // of CharSize is known when it is compared again below.
    EXPECT_EQ(units.array->Find(std::u16string(u"CharSize"))->ToLong(), 2);
    EXPECT_EQ(units.array->Find(std::u16string(u"LineSpacing"))->ToLong(), 0);
    // The array holds the Tab entry alone, to show that a put of Unit merges names into the record
    // and does not replace all the codes.
    kelto::MacroArray change;
    change.Slot(std::u16string(u"Tab")).SetLong(7);
    Call(style, u"Unit", kPropertyPut, {kelto::CMacroArgSpec().SetArray(&change)});
    EXPECT_EQ(Stored(style).TabUnitCode, 7);
    EXPECT_EQ(Stored(style).CharSizeUnit, 2) << "a name not given keeps its code";
}

// A style a paragraph uses cannot be deleted; one no text uses can, and a rank style of the
// document never through the document's collection.
TEST_F(StyleFormatTest, DeleteKeepsStylesInUseAndBuiltInOnes) {
    kelto::CDispatchPart& used = NewStyle(u"使用中", 2);
    kelto::CDispatchPart& unused = NewStyle(u"未使用", 2);
    MoveCaret(0);
    // The style counts as used once the paragraph at the caret carries its id, so the id is
    // written there straight through the cursor, without the paragraph style object.
    const CCharAttrValue value{0, static_cast<int32_t>(Object(used).Id())};
    CStyleParaCursorEx cursor(GetEditRoot(engine_.Control())->GetLayoutState());
    ASSERT_EQ(cursor.SetParaAttrAtCaret(GetEditRoot(engine_.Control())->GetCaret(), 143, value), 1);

    EXPECT_EQ(Long(used, u"Delete", kMethodCall), sr::kDeleteRefused);
    EXPECT_NE(Item(Styles(), u"使用中"), nullptr);
    // The collection no longer finds the style after this, but the test still holds the object,
    // which the next reads depend on.
    EXPECT_EQ(Long(unused, u"Delete", kMethodCall), 0);
    EXPECT_EQ(Item(Styles(), u"未使用"), nullptr);
    EXPECT_EQ(Call(unused, u"name", kPropertyGet).text, u"未使用") << "the holder still reads its copy";
    EXPECT_EQ(Long(unused, u"Delete", kMethodCall), sr::kDeleteRefused) << "gone already";

    kelto::CDispatchPart* rank = Item(Styles(), u"<ランク１>");
    ASSERT_EQ(rank, nullptr) << "made only by the rank collection";
    // Asking the rank collection for the first rank makes its style. From then on the document's
    // collection finds it under its name too.
    kelto::CDispatchPart* first = Item(Ranks(), test::Long(1));
    ASSERT_NE(first, nullptr);
    // The style is fetched again through the document's collection, because the refusal to delete
    // is checked on the object from there.
    const plat::ComPtr<kelto::CDispatchPart> rankHeld(Item(Styles(), u"<ランク１>"));
    EXPECT_EQ(Call(*rankHeld.Get(), u"Deletable", kPropertyGet).number, 0);
    EXPECT_EQ(Long(*rankHeld.Get(), u"Delete", kMethodCall), sr::kDeleteRefused);
}

// A style used only by a paragraph of a layout box's text is found there: its Delete is refused
// and the style stays, while the body names no style at all.
TEST_F(StyleFormatTest, DeleteFindsAUseInALayoutBoxsText) {
    kelto::CDispatchPart& boxed = NewStyle(u"枠の段落", 2);
    const int32_t frame = testing::AddBoxWithText(engine_.Control(), *GetLayoutManager(engine_.Control()), u"枠の文");
    // The box has to be active before the caret is used, so that the attribute goes to the box's
    // paragraph and not to one in the body.
    ASSERT_EQ(GetDocumentModel(engine_.Control())->GetFrameController()->ActivateFrame(frame), 1);
    CEditPublic& edit = *GetEditRoot(engine_.Control());
    CStyleParaCursorEx cursor(edit.GetLayoutState());
    const CCharAttrValue value{0, static_cast<int32_t>(Object(boxed).Id())};
    ASSERT_EQ(cursor.SetParaAttrAtCaret(edit.GetCaret(), 143, value), 1);

    EXPECT_EQ(Long(boxed, u"Delete", kMethodCall), sr::kDeleteRefused);
    EXPECT_NE(Item(Styles(), u"枠の段落"), nullptr);
    // The collection and the sheet are both checked, so a Delete that answered a refusal but had
    // already dropped the record would fail here.
    EXPECT_NE(Sheet().FindTextStyleRecord(Object(boxed).Id()), nullptr);
}

// A paragraph that takes a style through the paragraph style object is laid out at its size,
// and again when the style changes: as a fresh layout lays it out.
TEST_F(StyleFormatTest, AStyledParagraphIsLaidOutAtTheStylesSize) {
    // The text must be longer than the first line at each size used, because the test measures
    // size by where that line ends.
    engine_.SetBodyText(std::u16string(100, u'字'));
    kelto::CDispatchPart& style = NewStyle(u"大", 2);
    ASSERT_EQ(SetStyleItem(style, {{0, test::Double(20)}}), 0);
    // The layout manager and the line are looked up at each call, so no pointer to a line is kept
    // across a new layout.
    const auto firstLineEnd = [&] { return GetLayoutManager(engine_.Control())->GetMainArea()->Table().GetLine(0)->NextStart; };
    // This lays out everything again from nothing. Comparing its line end with the one read just
    // before shows whether the update made by the edit alone was complete.
    const auto fresh = [&] {
        EXPECT_EQ(GetLayoutManager(engine_.Control())->ResetLayout(0), 1);
        EXPECT_EQ(GetLayoutManager(engine_.Control())->LayoutAll(), 1);
        return firstLineEnd();
    };
    const int32_t plain = firstLineEnd();
    MoveCaret(0);
    const plat::ComPtr<kelto::CDispatchPart> paragraph = kelto::AdoptDispatch(new CParaStyle(engine_.Control(), nullptr));
    Call(*paragraph.Get(), u"StyleFormatName", kPropertyPut, {test::Text(u"大")});
    ASSERT_EQ(Call(*paragraph.Get(), u"StyleFormatName", kPropertyGet).text, u"大");
    // No layout call stands between the put and this read: applying the style has to lay the
    // paragraph out by itself. Larger characters fill the line sooner, so its end moves to a lower
    // index.
    const int32_t styled = firstLineEnd();
    EXPECT_LT(styled, plain);
    EXPECT_EQ(fresh(), styled);
    // Here the style changes and the paragraph is not touched, so the change must reach the text
    // through the style's use.
    ASSERT_EQ(SetStyleItem(style, {{0, test::Double(30)}}), 0);
    const int32_t larger = firstLineEnd();
    EXPECT_LT(larger, styled);
    EXPECT_EQ(fresh(), larger);
    // Mode 2 with true removes the style from the paragraph. The line must then hold more
    // characters than at size 30.
    Call(*paragraph.Get(), u"StyleFormatName", kPropertyPut, {test::Long(2), test::Bool(true)});
    const int32_t removed = firstLineEnd();
    EXPECT_GT(removed, larger) << "the style removed";
    EXPECT_EQ(fresh(), removed);
}

TEST_F(StyleFormatTest, RenameRefusesBuiltInTakenAndLongNames) {
    kelto::CDispatchPart& style = NewStyle(u"旧名", 2);
    // This second style exists only to occupy a name for the refusal below.
    NewStyle(u"他", 2);
    kelto::CDispatchPart* rank = Item(Ranks(), test::Long(1));
    ASSERT_NE(rank, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> rankHeld(rank);
    struct Case {
        kelto::CDispatchPart* target;
        std::u16string name;
    };
    // The four refusals are a rank style as the target, a name another style has, the name of a
    // rank style, and a name of 33 characters.
    const Case refused[] = {
        {rankHeld.Get(), u"新名"}, {&style, u"他"}, {&style, u"<ランク２>"}, {&style, std::u16string(33, u'名')}};
    for (const Case& c : refused) {
        // A property put has no result to compare, so the refusal code is taken from the Refusal
        // helper around the call.
        EXPECT_EQ(Refusal([&] { Call(*c.target, u"name", kPropertyPut, {test::Text(c.name.c_str())}); }),
                  sr::kRenameRefused)
            << plat::Utf16ToUtf8(c.name);
    }
    // Read after all four attempts, this shows that none of them changed the name on the way to
    // its refusal.
    EXPECT_EQ(Call(style, u"name", kPropertyGet).text, u"旧名");
    Call(style, u"name", kPropertyPut, {test::Text(u"新名")});
    EXPECT_EQ(Call(style, u"name", kPropertyGet).text, u"新名");
    // The sheet is asked by name as well, since the object's answer alone would not show that the
    // stored style was renamed.
    EXPECT_NE(Sheet().GetTextStyleByName(u"新名", nullptr, nullptr), 0);
    ASSERT_EQ(engine_.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_NE(Sheet().GetTextStyleByName(u"旧名", nullptr, nullptr), 0) << "one undo step";
}

// The default of a user style has every member empty; a rank style's default comes from the
// style file that the user's settings name, else relative indents of 0.
TEST_F(StyleFormatTest, DefaultValuesComeFromTheRankStyleFile) {
    kelto::CDispatchPart& style = NewStyle(u"利用者", 2);
    kelto::CMacroValue values;
    Call(style, u"GetDefaultValue", kMethodCall, {kelto::CMacroArgSpec().SetValueRef(&values)});
    ASSERT_EQ(values.GetType(), kelto::macro_type::kArray);
    // This counts the members that are not Empty. The check that the array has more than 30
    // entries keeps the expected 0 from passing on an array with nothing in it.
    uint32_t set = 0;
    values.GetArray()->ForEach([&](const auto&, const kelto::CMacroValue& member) { set += !kelto::IsEmptyValue(member); });
    EXPECT_GT(values.GetArray()->Count(), 30u);
    EXPECT_EQ(set, 0u);

    kelto::CDispatchPart* rank = Item(Ranks(), test::Long(2));
    ASSERT_NE(rank, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> rankHeld(rank);
    // The defaults are fetched anew at each call, so the same lambda can be used before and after
    // the style file is named. It gives nullopt when there is no Indent array, which keeps a
    // missing indent apart from a head of 0.
    const auto indentHead = [&]() -> std::optional<int32_t> {
        kelto::CMacroValue defaults;
        Call(*rankHeld.Get(), u"GetDefaultValue", kMethodCall, {kelto::CMacroArgSpec().SetValueRef(&defaults)});
        const kelto::CMacroValue* indent = defaults.GetArray()->Find(std::u16string(u"Indent"));
        if (indent == nullptr || indent->GetType() != kelto::macro_type::kArray) return std::nullopt;
        return indent->GetArray()->Find(std::u16string(u"head"))->ToLong();
    };
    EXPECT_EQ(indentHead(), 0) << "no style file named";

    // A style file whose second rank style has a relative head indent of 4.
    const std::u16string path = PathOf("defaults.pfs");
    // The file is made by the code under test: the second rank style gets a relative head indent
    // of 4, and saving the rank collection writes it out.
    ASSERT_EQ(Long(*rankHeld.Get(), u"SetIndent", kMethodCall,
                   {test::Long(4), test::Long(0), test::Long(0), test::Long(0), test::Long(0)}),
              0);
    ASSERT_EQ(Long(Ranks(), u"Save", kMethodCall, {test::Text(path.c_str())}), 0);
    // The saved file counts for the defaults only once this user setting holds its path, so the
    // value is written after the save and before the last read.
    ASSERT_EQ(plat::CurrentRegistry().SetValue(plat::RegistryRoot::CurrentUser,
                                               ProfilePath(u"System\\General\\File"), u"ParagraphStyle",
                                               plat::RegistryValue::String(path)),
              plat::RegStatus::Success);
    EXPECT_EQ(indentHead(), 4);
}

}  // namespace
}  // namespace vlk::style_formats_test
