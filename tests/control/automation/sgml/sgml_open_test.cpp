// The SGML library's callback object as a library drives it: the body text and its records,
// the page-style marks, the tag pairs at the caret, the mode and the interfaces it answers;
// every bad position or count is refused with nothing changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/format_codes.h"
#include "control/textstore/attr_block.h"
#include "platform/util/byte_order.h"
#include "platform/util/global_memory.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/sgml/recording_sgml_library.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk::sgml_open_test {
namespace {

using plat::SgmlCharRecord;

// Plays the library's side against the document's callback object: the tests call slots of
// plat::ISGMLOpen and then check the body text, the records, the style sheet, the caret or what
// the scripted library was told. The fixture reads the document's SGML property in SetUp; that
// read makes the document hand its callback to the library, and Open() gives the tests that
// pointer. Slots that work through the caret or the lines need a body that is laid out, so
// PutCaret comes after a change of text and before them. Which refusal a slot answers, kRefused,
// kNotDone or 0, is part of what is checked.
constexpr int32_t kRefused = CSGMLOpen::kRefused;
constexpr int32_t kNotDone = CSGMLOpen::kNotDone;

// Starts from the default record, so the fields not set here equal those of a reset unit, and puts
// it into the library's byte form with ToSgmlRecord. The colour 0x00112233 has a different value
// in each byte, which lets a test check the byte order as well as the field.
SgmlCharRecord RecordWithFont(uint16_t font) {
    CTextAttrRecord record = SgmlRecordOrDefault(nullptr);
    record.Font = font;
    record.CharColor = 0x00112233;
    record.Flags |= CTextAttrRecord::kNotBlank;
    SgmlCharRecord out{};
    ToSgmlRecord(record, out);
    return out;
}

// Decodes the whole record instead of reading a byte offset, so the tests that use it don't depend
// on the byte layout; RecordsComeBackInOrderFieldByField looks at the raw bytes.
uint16_t FontOf(const SgmlCharRecord& record) { return FromSgmlRecord(record).Font; }

// A document with the scripted library connected to it. Open() dereferences the callback pointer,
// which is null until SetUp has read the SGML property; googletest skips the test body when an
// ASSERT in SetUp fails, so a test never runs without the callback.
class SgmlOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(GetEditRoot(document_->control), nullptr);
        kelto::CMacroValue result;
        const auto frame = test::MakeFrame({});
        kelto::CDispatchPart& part = document_->document->DispatchPart();
        // Kind 2 reads a property, where the SGMLMODE tests pass 4 to set one. The result is not
        // looked at; the read is made for its side effect, the library's SetOpen being called with
        // the callback object.
        part.InvokeByDispid(part.GetDispidOfName(u"SGML"), u"SGML", 2, *frame, result);
        ASSERT_NE(library_.open, nullptr);
    }

    plat::ISGMLOpen& Open() { return *library_.open; }
    std::u16string Text() {
        // BodyText ends with the 0xFFFF end unit even when the body is empty, so there is a unit
        // to drop and an empty body gives an empty string.
        std::u16string text = document_->BodyText();
        text.pop_back();  // the end unit
        return text;
    }
    // Lays the body out anew (the slots change the text under the layout) and puts the caret.
    void PutCaret(int32_t index) {
        // The order counts: the old layout is reset, the lines are laid out, the view state is
        // synchronised, and only then is the caret placed by character index. An ASSERT that fails
        // here returns from this helper alone; the test goes on with the failure recorded.
        CALayoutManager* layout = GetLayoutManager(document_->control);
        ASSERT_EQ(layout->ResetLayout(0), 1);
        ASSERT_EQ(layout->LayoutAll(), 1);
        CEditPublic* root = FindEditRoot(document_->control);
        root->SyncViewState();
        ASSERT_EQ(root->GetCaret().MoveToCharIndex(index, 2, 0), 1);
    }
    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(document_->control)->GetStyleSheet(); }

    // Members are built in this order and destroyed in reverse: the library is registered before
    // the document exists and is still there while the document goes. Swapping the two would let
    // the document outlive the library it talks to.
    sgml_test::RecordingSgmlLibrary library_;
    std::unique_ptr<automation_test::HostedDocument> document_ = std::make_unique<automation_test::HostedDocument>();
};

TEST_F(SgmlOpenTest, TheLengthLeavesOutTheEndUnitAndAppendingGoesBeforeIt) {
    // The body already holds its end unit here, and the length leaves it out: 0, not 1.
    EXPECT_EQ(Open().GetTextLength(), 0);
    EXPECT_EQ(Open().AppendChars(3, u"abc"), 0);
    const SgmlCharRecord red = RecordWithFont(7);
    EXPECT_EQ(Open().AppendWithAttr(2, u"de", &red), 0);
    // 3 units from AppendChars and 2 from AppendWithAttr. Both landed in front of the end unit, so
    // the body is 6 units long while the answer is 5.
    EXPECT_EQ(Open().GetTextLength(), 5);
    EXPECT_EQ(document_->BodyText(), std::u16string(u"abcde") + char16_t{0xFFFF});
    // The end unit may be read, never changed.
    std::array<char16_t, 6> units{};
    int32_t count = -1;
    EXPECT_EQ(Open().GetChars(0, 6, units.data(), &count), 0);
    EXPECT_EQ(count, 6);
    // Index 5 is the end unit, so deleting even this one unit is refused. The overwrite that
    // follows starts on a unit that may change, index 4, but its second unit would fall on the end
    // unit; the whole call is turned down, and with the other code.
    EXPECT_EQ(Open().DeleteChars(5, 1), kRefused);
    EXPECT_EQ(Open().SetChars(4, 2, u"xy"), kNotDone);
}

TEST_F(SgmlOpenTest, RecordsComeBackInOrderFieldByField) {
    for (const uint16_t font : {3, 4, 5}) {
        // Each unit is inserted at the current text length, that is behind the one before it, so
        // the fonts 3, 4 and 5 lie at indexes 0, 1 and 2.
        const SgmlCharRecord record = RecordWithFont(font);
        ASSERT_EQ(Open().InsertWithAttr(Open().GetTextLength(), 1, u"x", &record), 0);
    }
    std::array<SgmlCharRecord, 3> records{};
    int32_t count = 0;
    ASSERT_EQ(Open().GetCharAttrs(0, 3, records.data(), &count), 0);
    EXPECT_EQ(count, 3);
    // Font id at bytes 4-5 and the colour at 24-27, little-endian.
    EXPECT_EQ(records[0].bytes[4], 3);
    EXPECT_EQ(records[1].bytes[4], 4);
    EXPECT_EQ(records[2].bytes[4], 5);
    // Little-endian, 0x00112233 is stored as 33 22 11 00 from byte 24 on, hence 0x33 at 24 and
    // 0x11 at 26.
    EXPECT_EQ(records[2].bytes[24], 0x33);
    EXPECT_EQ(records[2].bytes[26], 0x11);
    std::array<char16_t, 3> text{};
    // The output arrays are filled from their start whatever the position read: records[0] is now
    // the record of unit 1, with font 4, and records[1] that of unit 2, with font 5.
    ASSERT_EQ(Open().GetCharsAndAttrs(1, 2, text.data(), records.data(), &count), 0);
    EXPECT_EQ(std::u16string(text.data(), 2), u"xx");
    EXPECT_EQ(FontOf(records[0]), 4);
    EXPECT_EQ(FontOf(records[1]), 5);
}

TEST_F(SgmlOpenTest, ResettingGivesEveryUnitTheDefaultRecord) {
    const SgmlCharRecord record = RecordWithFont(9);
    ASSERT_EQ(Open().InsertWithAttr(0, 4, u"abcd", &record), 0);
    // The record made from no input is the default one, and a reset must leave exactly that;
    // comparing whole records also catches a field the reset forgot.
    const CTextAttrRecord blank = SgmlRecordOrDefault(nullptr);
    EXPECT_EQ(Open().ResetCharAttrs(1, 2), 0);
    std::array<SgmlCharRecord, 4> records{};
    // The count output is optional here: a null address is accepted and the records are still
    // delivered.
    ASSERT_EQ(Open().GetCharAttrs(0, 4, records.data(), nullptr), 0);
    // The range (1, 2) covers units 1 and 2. Units 0 and 3 on either side keep font 9, which would
    // show a range off by one.
    EXPECT_EQ(FontOf(records[0]), 9);
    EXPECT_EQ(FromSgmlRecord(records[1]), blank);
    EXPECT_EQ(FromSgmlRecord(records[2]), blank);
    EXPECT_EQ(FontOf(records[3]), 9);
    // Overwriting with reset first: the new units with the one record.
    const SgmlCharRecord other = RecordWithFont(2);
    EXPECT_EQ(Open().SetCharsWithAttr(0, 2, u"XY", &other, 1), 0);
    ASSERT_EQ(Open().GetCharAttrs(0, 2, records.data(), nullptr), 0);
    EXPECT_EQ(Text(), u"XYcd");
    EXPECT_EQ(FontOf(records[0]), 2);
    // Before this call the units carry mixed records, font 2 on the first two, the default on the
    // third and font 9 on the last; afterwards all four must equal the default.
    EXPECT_EQ(Open().ResetAllCharAttrs(), 0);
    ASSERT_EQ(Open().GetCharAttrs(0, 4, records.data(), nullptr), 0);
    for (const SgmlCharRecord& r : records) EXPECT_EQ(FromSgmlRecord(r), blank);
}

TEST_F(SgmlOpenTest, FontsFollowTheCharacterClass) {
    // One narrow and one wide character, so a single call has to take both halves of the font
    // pair.
    ASSERT_EQ(Open().AppendChars(2, u"aあ"), 0);
    const SgmlCharRecord record = RecordWithFont(1);
    plat::SgmlFontPair fonts;
    fonts.wideFont = 20;
    fonts.wideFlagA = 0;
    fonts.wideFlagB = 1;
    fonts.narrowFont = 10;
    fonts.narrowFlagA = 1;
    fonts.narrowFlagB = 0;
    // The record passed has font 1, which neither unit may keep: the font comes from the pair, 10
    // for the narrow unit and 20 for the wide one. The A and B flags are set crosswise so that a
    // mix-up of the two halves shows.
    ASSERT_EQ(Open().SetCharFonts(0, 2, &record, &fonts, 0), 0);
    std::array<SgmlCharRecord, 2> records{};
    ASSERT_EQ(Open().GetCharAttrs(0, 2, records.data(), nullptr), 0);
    const CTextAttrRecord narrow = FromSgmlRecord(records[0]);
    const CTextAttrRecord wide = FromSgmlRecord(records[1]);
    EXPECT_EQ(narrow.Font, 10);
    EXPECT_EQ(wide.Font, 20);
    // The mask 0xBC000000 looks at bits 26 to 29 and 31 and leaves bit 30 out. Bits 26, 28 and 31
    // are set for both units; flag A adds bit 29 and flag B bit 27. The narrow unit (A 1, B 0)
    // gives 0xB4000000, the wide one (A 0, B 1) 0x9C000000.
    constexpr uint32_t kAlways = (1u << 26) | (1u << 28) | (1u << 31);
    EXPECT_EQ(narrow.Flags & 0xBC000000u, kAlways | (1u << 29));
    EXPECT_EQ(wide.Flags & 0xBC000000u, kAlways | (1u << 27));
}

// Every position, count and buffer is checked first: a bad one changes nothing.
TEST_F(SgmlOpenTest, BadPositionsAndCountsAreRefusedWithNothingChanged) {
    ASSERT_EQ(Open().AppendChars(4, u"abcd"), 0);
    std::array<char16_t, 8> units{};
    std::array<SgmlCharRecord, 8> records{};
    const SgmlCharRecord record = RecordWithFont(1);
    plat::SgmlFontPair fonts;
    // The text has units 0 to 3 and the end unit at 4, so a read may reach index 4 but a change
    // may not: GetChars(3, 3) would need index 5, DeleteChars(4, 1) the end unit. Counts near
    // 0x7FFFFFFF would overflow when added to a position and must not slip through as a small sum.
    // InsertTagPair answers the number of units it put in, so its refusal is 0.
    const struct {
        const char* what;
        std::function<int32_t()> call;
        int32_t expected;
    } cases[] = {
        {"read before the text", [&] { return Open().GetChars(-1, 1, units.data(), nullptr); }, kRefused},
        {"read past the end unit", [&] { return Open().GetChars(3, 3, units.data(), nullptr); }, kRefused},
        {"read of nothing", [&] { return Open().GetChars(0, 0, units.data(), nullptr); }, kRefused},
        {"read into no buffer", [&] { return Open().GetChars(0, 1, nullptr, nullptr); }, kRefused},
        {"records past the end", [&] { return Open().GetCharAttrs(2, 0x7FFFFFFF, records.data(), nullptr); }, kRefused},
        {"insert past the end", [&] { return Open().InsertWithAttr(5, 1, u"x", &record); }, kRefused},
        {"insert without a record", [&] { return Open().InsertWithAttr(0, 1, u"x", nullptr); }, kRefused},
        {"insert of a negative count", [&] { return Open().InsertWithAttr(0, -2, u"x", &record); }, kRefused},
        {"insert at a bad position", [&] { return Open().InsertAt(-1, 1, u"x", 0); }, 0},
        {"append of a huge count", [&] { return Open().AppendChars(0x7FFFFFFF, u"x"); }, kNotDone},
        {"delete of the end unit", [&] { return Open().DeleteChars(4, 1); }, kRefused},
        {"delete past the end", [&] { return Open().DeleteChars(1, 4); }, kRefused},
        {"reset past the end", [&] { return Open().ResetCharAttrs(3, 2); }, kRefused},
        {"overwrite past the end", [&] { return Open().SetChars(3, 2, u"xy"); }, kNotDone},
        {"fonts past the end", [&] { return Open().SetCharFonts(2, 9, &record, &fonts, 1); }, kNotDone},
        {"fonts without a pair", [&] { return Open().SetCharFonts(0, 1, &record, nullptr, 0); }, kNotDone},
        {"overwrite with a bad count", [&] { return Open().SetCharsWithAttr(0, -1, u"x", &record, 1); }, kNotDone},
        {"mark deleted past the end", [&] { return Open().DeletePageStyleMark(2); }, kNotDone},
        {"mark at a bad position", [&] { return Open().InsertPageStyleMark(9, 1, nullptr); }, kNotDone},
        {"tag pair with a bad length", [&] { return Open().InsertTagPair(1, u"<a>", -3, nullptr, 0); }, 0},
    };
    // The calls run one after another on the same body, and the text is compared after each, so a
    // failure names the call that changed it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.what;
        EXPECT_EQ(Text(), u"abcd") << c.what;
    }
}

TEST_F(SgmlOpenTest, PageStyleMarksCarryTheNamedStyleAndEndTheirParagraph) {
    CPageLayoutStyle style = style_test::PageStyle(*GetDocumentModel(document_->control)->GetTextStores(), 1000);
    const std::u16string name = u"本文";
    uint16_t id = 0;
    // The sheet chooses the style's id and hands it back; the mark built further down must carry
    // this id at unit 5.
    ASSERT_EQ(Sheet().AddPageStyle(style, name, &id, CLayoutStyleSheet::kAnyStyleId), 0);
    ASSERT_EQ(Open().AppendChars(3, u"a\nb"), 0);
    // At a line feed the mark uses it; elsewhere it brings its own.
    const struct {
        int32_t pos;
        int32_t units;
    } cases[] = {{1, 12}, {0, 13}};
    // Text is "a", line feed, "b". At 1 the mark adds 12 units and the line feed already there is
    // its 13th; at 0 it adds 13. Deleting takes all 13 units, the line feed included, so the first
    // case leaves "ab" (3 + 12 - 13 = 2 units) and the second starts from that.
    for (const auto& c : cases) {
        const std::u16string before = Text();
        int32_t count = 0;
        ASSERT_EQ(Open().InsertPageStyleMarkByName(c.pos, name.c_str(), &count), 0) << c.pos;
        EXPECT_EQ(count, c.units) << c.pos;
        const std::u16string text = Text();
        ASSERT_EQ(text.size(), before.size() + static_cast<size_t>(c.units));
        const std::u16string mark = text.substr(static_cast<size_t>(c.pos), 13);
        // Units 2 and 8 both hold 12, the length of the mark without its line feed. Unit 7 is 1
        // for an inserted mark.
        EXPECT_EQ(mark, (std::u16string{0x1C, 0x20, 12, 0, 16, id, 0, 1, 12, 0, 0x20, 0x1F, u'\n'})) << c.pos;
        EXPECT_EQ(Open().DeletePageStyleMark(c.pos), 0) << c.pos;
        EXPECT_EQ(Text().size(), before.size() + static_cast<size_t>(c.units) - 13) << c.pos;
    }
    // Unit 4 other than 16: no mark, nothing deleted.
    const std::u16string plain{0x1C, 0x20, 12, 0, 15, 1, 0, 1, 12, 0, 0x20, 0x1F, u'\n'};
    // The bytes look like a mark in every unit but the fourth, counted from 0. DeletePageStyleMark
    // must look at that unit and not only at the opening 0x1C, or it would cut 13 units of
    // something else.
    ASSERT_EQ(Open().AppendChars(13, plain.data()), 0);
    const std::u16string before = Text();
    EXPECT_EQ(Open().DeletePageStyleMark(static_cast<int32_t>(before.size()) - 13), kRefused);
    EXPECT_EQ(Text(), before);
    // Appended marks are of mode 2; an unknown name inserts nothing.
    int32_t inserted = 0;
    EXPECT_EQ(Open().AppendPageStyleMarkByName(name.c_str(), &inserted), 0);
    // The append reports 1 here and not the units added, although the body grows by 13; the insert
    // slot's count, 12 or 13 above, means something else.
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(Text()[before.size() + 7], 2);
    EXPECT_EQ(Open().InsertPageStyleMarkByName(0, u"no such style", nullptr), kNotDone);
    // Measured after the unknown name as well: the 13 units are those of the appended mark, so the
    // failed insert added none.
    EXPECT_EQ(Text().size(), before.size() + 13);
}

TEST_F(SgmlOpenTest, ATagPairAtTheCaretGoesInAsOneRunAndIsReported) {
    ASSERT_EQ(Open().AppendChars(4, u"abcd"), 0);
    PutCaret(2);
    // The library's answer to OnElementInserted, which the document adds to the caret's place.
    library_.insertOffset = 1;
    // Nothing is selected, so a blank goes between the two texts: 3 + 1 + 4 = 8 units. The library
    // is told where the pair starts, 2, and where its end text starts, 2 + 3 + 1 = 6.
    EXPECT_EQ(Open().InsertTagPair(7, u"<p>", 3, u"</p>", 4), 8);
    EXPECT_EQ(Text(), u"ab<p> </p>cd");
    EXPECT_EQ(library_.inserted, (std::vector<sgml_test::RecordingSgmlLibrary::Inserted>{{2, 6, 7}}));
    // Caret 2 plus the 3 units of the start text is 5, the blank; the library's offset of 1 moves
    // it on to 6.
    EXPECT_EQ(Open().GetCaretIndex(), 1 + 2 + 3);
    // Without an end text: the start text alone, the caret after it.
    PutCaret(0);
    EXPECT_EQ(Open().InsertTagPair(7, u"<br>", 4, nullptr, 0), 4);
    EXPECT_EQ(Text(), u"<br>ab<p> </p>cd");
    EXPECT_EQ(Open().GetCaretIndex(), 4);
    // Still the one report from the pair: a start text alone is not reported, and so the library's
    // offset plays no part in the caret's place either.
    EXPECT_EQ(library_.inserted.size(), 1u);
    EXPECT_EQ(Open().InsertTextAtCaret(u"xy", 2), 2);
    EXPECT_EQ(Text(), u"<br>xyab<p> </p>cd");
    EXPECT_EQ(Open().GetCaretIndex(), 6);
}

TEST_F(SgmlOpenTest, TheLibrarysModeLeavesFlag59ClearTheDocumentsPropertySetsIt) {
    // Gives those of the four flags that are set, in rising order, so one comparison shows both
    // what was set and what was cleared.
    const auto flags = [&] {
        std::vector<int32_t> set;
        for (const int32_t flag : {59, 63, 69, 70}) {
            if (document_->control.TestStatusFlag(flag)) set.push_back(flag);
        }
        return set;
    };
    // Set beforehand so that clearing them can be seen. SetSGMLMode(1) must clear 59, 63 and 70
    // and set 69.
    for (const int32_t flag : {59, 63, 70}) document_->control.SetStatusFlag(flag);
    Open().SetSGMLMode(1);
    EXPECT_EQ(Open().GetSGMLMode(), 1);
    EXPECT_EQ(flags(), (std::vector<int32_t>{69}));
    // 63 and 70 are set again for the second path. Through the property they are cleared as
    // before, 69 stays, and 59 comes back on: the one difference between the two ways to set the
    // mode.
    for (const int32_t flag : {63, 70}) document_->control.SetStatusFlag(flag);
    kelto::CMacroValue result;
    const auto frame = test::MakeFrame({test::Short(1)});
    kelto::CDispatchPart& part = document_->document->DispatchPart();
    part.InvokeByDispid(part.GetDispidOfName(u"SGMLMODE"), u"SGMLMODE", 4, *frame, result);
    EXPECT_EQ(flags(), (std::vector<int32_t>{59, 69}));
}

TEST_F(SgmlOpenTest, TheDocumentAnswersForIDocumentTheObjectForItsOwnInterfaces) {
    plat::IUnknown* document = nullptr;
    // The callback passes this request on to the document, so the pointer must be the document's
    // own interface and not the callback's. The reference that came with it is released after the
    // comparison.
    ASSERT_EQ(Open().QueryInterface(*CVireonDocument::kMembers.iid, reinterpret_cast<void**>(&document)), plat::S_OK);
    EXPECT_EQ(document, document_->document->GetInterface(*CVireonDocument::kMembers.iid));
    document->Release();
    // Both interfaces must answer with the callback's own address. Each successful query adds a
    // reference, which the Release in the loop gives back.
    for (const plat::IID* iid : {&plat::IID_ISGMLOpen, &plat::IID_IUnknown}) {
        void* own = nullptr;
        ASSERT_EQ(Open().QueryInterface(*iid, &own), plat::S_OK);
        EXPECT_EQ(own, static_cast<void*>(&Open()));
        Open().Release();
    }
    void* none = nullptr;
    EXPECT_EQ(Open().QueryInterface(plat::IID_ISGMLLibrary, &none), plat::E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SgmlOpenTest, TagsAreFoundMeasuredAndRemovedInTheCaretsText) {
    ASSERT_EQ(Open().AppendChars(6, u"abcdef"), 0);
    // Writes the fields straight into the body, past the callback's slots. InsertField answers the
    // units it added, from which the positions below are worked out.
    CTextFieldAccess fields(&document_->Body(), GetDocumentModel(document_->control));
    // Two tags (field kind 63) with one parameter each, and a field of another kind between.
    const int32_t tag = fields.InsertField(4, 63, 4, 0, u"d", 1, 1, 0, 1, u"P", nullptr, nullptr);
    ASSERT_GT(tag, 0);
    // The fields go in from back to front, at 4, 2 and 0, so each position still counts plain
    // letters. The result is the leading tag, "ab", the other field, "cd", the tag, "ef".
    const int32_t other = fields.InsertField(2, 5, 4, 0, nullptr, 0, 1, 0, 1, u"Q", nullptr, nullptr);
    ASSERT_GT(other, 0);
    const int32_t leading = fields.InsertField(0, 63, 4, 0, nullptr, 0, 1, 0, 1, u"R", nullptr, nullptr);
    ASSERT_GT(leading, 0);
    const int32_t first = 0;
    const int32_t second = 4 + other + leading;  // behind the two fields inserted before it
    EXPECT_EQ(Open().IsFieldAt(first), 1);
    EXPECT_EQ(Open().GetFieldKind(second), 63);
    // Index 1 lies inside the leading tag's code and not at its start, so no field is found there;
    // 0xFFFF is the answer for that, as it is for a position far outside the text.
    EXPECT_EQ(Open().GetFieldKind(1), 0xFFFF);
    EXPECT_EQ(Open().GetFieldDataLength(second), 1);
    std::array<char16_t, 4> data{};
    EXPECT_EQ(Open().GetFieldData(second, data.data()), 1);
    EXPECT_EQ(data[0], u'd');
    EXPECT_EQ(Open().GetParamTextLength(second, 1), 1);
    EXPECT_EQ(Open().GetFieldCodeLength(second), tag);
    // The caret walks from tag to tag, over the field of the other kind; it stands behind the
    // code of the tag it goes to.
    PutCaret(first);
    EXPECT_EQ(Open().NextTag(), 1);
    // The search starts behind the tag the caret stands at, passes the field of kind 5 and stops
    // behind the second tag's code. With no further tag the next call answers 0 and leaves the
    // caret where it is.
    EXPECT_EQ(Open().GetCaretIndex(), second + tag);
    EXPECT_EQ(Open().NextTag(), 0);
    EXPECT_EQ(Open().GetCaretIndex(), second + tag);
    // One unit before the second tag, on the "d": the tag that follows is not a candidate, so the
    // search goes back to the leading one and ends behind its code.
    PutCaret(second - 1);
    EXPECT_EQ(Open().PreviousTag(), 1);
    EXPECT_EQ(Open().GetCaretIndex(), leading);
    // Deleting takes the item and its parameters; no field at a position refuses.
    const int32_t length = Open().GetTextLength();
    EXPECT_EQ(Open().DeleteField(second), 0);
    EXPECT_EQ(Open().GetTextLength(), length - tag);
    // The field is gone and plain text has moved up to its position, so the same call again is
    // refused.
    EXPECT_EQ(Open().DeleteField(second), kRefused);
    EXPECT_EQ(Open().DeleteField(-4), kRefused);
    EXPECT_EQ(Open().GetFieldKind(1 << 30), 0xFFFF);
    EXPECT_EQ(Open().GetTextLength(), length - tag);
}

TEST_F(SgmlOpenTest, FieldItemsAreBuiltFromTheLibrarysDescriptor) {
    ASSERT_EQ(Open().AppendChars(2, u"ab"), 0);
    PutCaret(0);
    const SgmlCharRecord record = RecordWithFont(3);
    plat::SgmlFieldDesc field;
    field.kind = 63;
    field.value = 0x00050004;
    field.flags = 2;
    field.dataLength = 1;
    field.data = u"z";
    field.record = &record;
    // An item has 12 units around its data, so one data unit makes 13, which is also the length
    // written at unit 2. The value 0x00050004 is split into its low half 4 and high half 5.
    EXPECT_EQ(Open().InsertFieldItem(1, &field), 13);
    EXPECT_EQ(Text().substr(1, 9), (std::u16string{0x1C, 0, 13, 0, 63, 2, 4, 5, u'z'}));
    std::array<SgmlCharRecord, 13> records{};
    ASSERT_EQ(Open().GetCharAttrs(1, 13, records.data(), nullptr), 0);
    // The item's units take their colour from the descriptor's record but not its font 3: each has
    // font 0xFFFF.
    for (const SgmlCharRecord& r : records) EXPECT_EQ(FontOf(r), 0xFFFF);
    EXPECT_EQ(FromSgmlRecord(records[0]).CharColor, 0x00112233u);
    // The header and data read back, the data in a block the library frees.
    plat::SgmlFieldInfo info;
    // The caller owns the block in info.data: it locks it to read the data and has to free it.
    ASSERT_EQ(Open().GetFieldInfo(1, &info), 0);
    EXPECT_EQ(info.kind, 63);
    EXPECT_EQ(info.value, 0x00050004);
    EXPECT_EQ(info.flags, 2);
    ASSERT_EQ(info.dataLength, 1);
    EXPECT_EQ(*static_cast<const char16_t*>(plat::GlobalLock(info.data)), u'z');
    EXPECT_TRUE(plat::GlobalFree(info.data));
    const uint16_t kind = 64;
    // Part 1 replaces the kind; part 4 replaces the data, here with 2 units for the former 1. The
    // item grows from 13 to 14 units, which is why 14 are deleted further down.
    EXPECT_EQ(Open().SetFieldPart(1, 1, 0, &kind), 0);
    EXPECT_EQ(Open().SetFieldPart(1, 4, 2, u"xy"), 0);
    EXPECT_EQ(Open().GetFieldKind(1), 64);
    EXPECT_EQ(Open().GetFieldDataLength(1), 2);
    // Index 0 is the letter "a", no field, so both reading and changing are refused.
    EXPECT_EQ(Open().GetFieldInfo(0, &info), kRefused);
    EXPECT_EQ(Open().SetFieldPart(0, 1, 0, &kind), kRefused);
    EXPECT_EQ(Open().SetFieldPart(1, 4, -5, u"xy"), kRefused);
    field.dataLength = 1;
    ASSERT_EQ(Open().DeleteChars(1, 14), 0);
    ASSERT_EQ(Open().InsertFieldItem(1, &field), 13);
    // Appended items go before the end unit; a bad length inserts nothing.
    field.dataLength = 0;
    // Appending answers 0 for success, whereas InsertFieldItem answers the units inserted and 0
    // for a refusal; the two must not be tested alike.
    EXPECT_EQ(Open().AppendFieldItem(&field), 0);
    EXPECT_EQ(Open().AppendEndMark(), 0);
    // The two letters, the item with data (13), the one without (12) and the end mark (5).
    EXPECT_EQ(Text().size(), 2u + 13 + 12 + 5);
    EXPECT_EQ(Text().substr(Text().size() - 5), (std::u16string{0x1E, 5, 0, 1, 0x1F}));
    // A parameter item: key, value and the four values on its first units' fonts.
    const uint16_t fonts[4] = {11, 12, 13, 14};
    plat::SgmlParamDesc param;
    param.key = 3;
    param.value = 9;
    param.itemValues = fonts;
    // A parameter item without text has 7 units, its length at unit 2, the key at 4 and the value
    // at 5.
    EXPECT_EQ(Open().InsertParamItem(0, &param), 7);
    EXPECT_EQ(Text().substr(0, 7), (std::u16string{0x1C, 1, 7, 0, 3, 9, 0x1D}));
    ASSERT_EQ(Open().GetCharAttrs(0, 2, records.data(), nullptr), 0);
    // The four values are handed out unit by unit, so unit 1 has the second one, 12.
    EXPECT_EQ(FontOf(records[1]), 12);
    EXPECT_EQ(Open().AppendParamItem(&param), 0);
    EXPECT_EQ(Text().size(), 7u + 2 + 13 + 12 + 5 + 7);
    EXPECT_EQ(Open().InsertParamItem(-1, &param), 0);
    EXPECT_EQ(Open().InsertParamItem(0, nullptr), 0);
    field.dataLength = -1;
    EXPECT_EQ(Open().InsertFieldItem(0, &field), 0);
    EXPECT_EQ(Open().InsertFieldItem(1 << 20, &field), 0);
    EXPECT_EQ(Open().AppendFieldItem(nullptr), kNotDone);
    // The same total as before the refused calls: a bad position, a negative length and a null
    // descriptor each left the body alone.
    EXPECT_EQ(Text().size(), 7u + 2 + 13 + 12 + 5 + 7);
}

// The file object's converter has no conversion that the library drives in steps: those
// slots say so and change nothing; an unknown conversion kind answers 5.
TEST_F(SgmlOpenTest, SteppedConversionsAnswerNotBuilt) {
    ASSERT_EQ(Open().AppendChars(2, u"ab"), 0);
    EXPECT_EQ(Open().RunConversion(0, 0, 3), 5);
    const std::function<int32_t()> calls[] = {
        [&] { return Open().RunConversion(0, 0, 1); },
        [&] { return Open().RunConversion(0, 0, 2); },
        [&] { return Open().GetConversionStatus(); },
        [&] { return Open().EndConversion(); },
    };
    // Kinds 1 and 2 are known to RunConversion, unlike 3, yet answer the same code as the status
    // and end slots.
    for (const auto& call : calls) EXPECT_EQ(call(), CSGMLOpen::kNotBuilt);
    EXPECT_EQ(Text(), u"ab");
}

TEST_F(SgmlOpenTest, TheConverterTakesTheLibrarysCodeAndTheSgmlModesConvertAsText) {
    // The converter belongs to the document's file object; the test only borrows the pointer.
    CDocConverterBase* converter = document_->document->FileObject()->Converter();
    ASSERT_NE(converter, nullptr);
    Open().SetConversionValue(101);
    EXPECT_EQ(converter->CurrentCode(), 101);
    kelto::CDispatchPart& part = document_->document->DispatchPart();
    for (const int16_t mode : {2, 3}) {
        // Put back before each mode, or the change made by mode 2 would still stand and mode 3
        // would pass without doing anything.
        converter->SetCurrentFamily(format_family::kVersion6);
        kelto::CMacroValue result;
        const auto frame = test::MakeFrame({test::Short(mode)});
        part.InvokeByDispid(part.GetDispidOfName(u"SGMLMODE"), u"SGMLMODE", 4, *frame, result);
        EXPECT_EQ(converter->CurrentFamily(), format_family::kForeign) << mode;
    }
    // Another mode leaves the family.
    converter->SetCurrentFamily(format_family::kVersion6);
    kelto::CMacroValue result;
    const auto frame = test::MakeFrame({test::Short(1)});
    part.InvokeByDispid(part.GetDispidOfName(u"SGMLMODE"), u"SGMLMODE", 4, *frame, result);
    EXPECT_EQ(converter->CurrentFamily(), format_family::kVersion6);
}

TEST_F(SgmlOpenTest, TheTagListSortsHighNumbersFirstAndSetsMode1) {
    // Each entry is an item and its number. Items 51 and 53, with 1200 and 1000, come before 50
    // and 52, with 5 and 7, and within each group the library's order is kept. Keys outside 0 to 3
    // answer -1.
    library_.tags = {{50, 5}, {51, 1200}, {52, 7}, {53, 1000}};
    ASSERT_EQ(Open().LoadTagList(), 0);
    const std::vector<int32_t> expected{51, 53, 50, 52};
    for (int32_t key = 0; key < 4; ++key) EXPECT_EQ(Open().GetTagListEntry(key), expected[static_cast<size_t>(key)]);
    EXPECT_EQ(Open().GetTagListEntry(4), -1);
    EXPECT_EQ(Open().GetTagListEntry(-1), -1);
    // Loading the list switches the mode too; the test never set it.
    EXPECT_EQ(Open().GetSGMLMode(), 1);
    // Kind 2: each item's table value under its own index; the list is loaded anew.
    library_.tagKind = 2;
    library_.tags = {{4, 0}, {9, 0}};
    ASSERT_EQ(Open().LoadTagList(), 0);
    // The library converts 4 to 40 and 9 to 90. Key 2 held an item of the first list, so its -1
    // shows that the old list was dropped and not overwritten in part.
    EXPECT_EQ(Open().GetTagListEntry(0), 40);
    EXPECT_EQ(Open().GetTagListEntry(1), 90);
    EXPECT_EQ(Open().GetTagListEntry(2), -1);
    // An error of the library: -3 and an empty list; no items: an empty list.
    library_.tagError = -4;
    EXPECT_EQ(Open().LoadTagList(), kRefused);
    // The library still has two tags at this point, but the error counts for more: the earlier
    // list is emptied as well, not kept.
    EXPECT_EQ(Open().GetTagListEntry(0), -1);
    library_.tagError = 0;
    library_.tags.clear();
    EXPECT_EQ(Open().LoadTagList(), 0);
    EXPECT_EQ(Open().GetTagListEntry(0), -1);
}

TEST_F(SgmlOpenTest, PageLayoutStylesAreDefinedChangedAndRemovedByTheLibrary) {
    plat::SgmlPageStyleRecord record{};
    ASSERT_EQ(Open().GetDefaultPageStyle(&record), 0);
    CPageLayoutStyle style{};
    // The library sees a style only as bytes. ReadFrom turns them into a style that can be edited
    // and WriteTo puts it back; a change not written back would not reach the next slot call.
    ASSERT_TRUE(style.ReadFrom(record.bytes));
    style.TopMargin = 1234;
    // Header and footer stores named by the library are never taken.
    for (CHeaderFooterRecord& area : style.HeaderFooter) area.StoreId = 0;
    ASSERT_TRUE(style.WriteTo(record.bytes));
    ASSERT_EQ(Open().DefinePageStyle(&record, u"章", 0, 0xFFFF), 0);
    uint16_t id = 0;
    CPageLayoutStyle stored{};
    // GetPageStyleByName answers nonzero when the name is found and gives the id and a copy of the
    // style. The copy does not follow later changes, so the test reads it again after each of
    // them.
    ASSERT_NE(Sheet().GetPageStyleByName(u"章", &id, &stored), 0);
    EXPECT_EQ(stored.TopMargin, 1234);
    for (const CHeaderFooterRecord& area : stored.HeaderFooter) EXPECT_EQ(area.StoreId, CLayoutStyleSheet::kNoStore);
    // Defining the name again replaces the style.
    style.TopMargin = 2000;
    ASSERT_TRUE(style.WriteTo(record.bytes));
    ASSERT_EQ(Open().DefinePageStyle(&record, u"章", 0, 0xFFFF), 0);
    // Still one style after the second definition: the name is the key, and a duplicate name adds
    // nothing.
    EXPECT_EQ(Sheet().GetPageStyleCount(), 1u);
    ASSERT_NE(Sheet().GetPageStyleByName(u"章", &id, &stored), 0);
    EXPECT_EQ(stored.TopMargin, 2000);
    style.TopMargin = 3000;
    ASSERT_TRUE(style.WriteTo(record.bytes));
    EXPECT_EQ(Open().ModifyPageStyleById(id, &record), 0);
    ASSERT_NE(Sheet().GetPageStyleById(id, &stored, nullptr), 0);
    EXPECT_EQ(stored.TopMargin, 3000);
    style.TopMargin = 4000;
    ASSERT_TRUE(style.WriteTo(record.bytes));
    EXPECT_EQ(Open().ModifyPageStyleByName(u"章", &record), 0);
    ASSERT_NE(Sheet().GetPageStyleById(id, &stored, nullptr), 0);
    EXPECT_EQ(stored.TopMargin, 4000);
    EXPECT_EQ(Open().RenamePageStyle(u"章", u"節"), 0);
    // The old name must no longer be found, or the rename would have made a copy.
    EXPECT_EQ(Sheet().GetPageStyleByName(u"章", nullptr, nullptr), 0);
    EXPECT_NE(Sheet().GetPageStyleByName(u"節", nullptr, nullptr), 0);
    EXPECT_EQ(Open().DeletePageStyleByName(u"節"), 0);
    EXPECT_EQ(Sheet().GetPageStyleCount(), 0u);
    ASSERT_EQ(Open().DefinePageStyle(&record, u"表", 0, 0xFFFF), 0);
    ASSERT_NE(Sheet().GetPageStyleByName(u"表", &id, nullptr), 0);
    // The style under the new name was deleted by name, so another is defined to try the deletion
    // by id.
    EXPECT_EQ(Open().DeletePageStyleById(id), 0);
    EXPECT_EQ(Sheet().GetPageStyleCount(), 0u);
}

// A document of three paragraphs, the second led by a page-style mark; the body laid out.
class SgmlParagraphTest : public SgmlOpenTest {
protected:
    // The mark goes in at 3, in front of "c", and brings its own line feed. The text is then "ab"
    // and a line feed at 0 to 2, the mark at 3 to 15, "cd" at 16 and 17, a line feed at 18 and "e"
    // at 19; the tests below count on these positions.
    void SetUp() override {
        SgmlOpenTest::SetUp();
        CPageLayoutStyle style = style_test::PageStyle(*GetDocumentModel(document_->control)->GetTextStores(), 1000);
        ASSERT_EQ(Sheet().AddPageStyle(style, u"本文", &styleId_, CLayoutStyleSheet::kAnyStyleId), 0);
        ASSERT_EQ(Open().AppendChars(7, u"ab\ncd\ne"), 0);
        int32_t count = 0;
        ASSERT_EQ(Open().InsertPageStyleMarkByName(3, u"本文", &count), 0);
        ASSERT_EQ(count, 13);
        PutCaret(0);
    }
    uint16_t styleId_ = 0;
};

TEST_F(SgmlParagraphTest, GroupsLedByAPageStyleMarkAreNotCounted) {
    // The mark's own paragraph is passed over: group 1 is "cd".
    const struct {
        int32_t index, found, start, end;
    } cases[] = {{0, 1, 0, 2}, {1, 1, 16, 18}, {2, 1, 19, 19}, {3, 0, -1, -1}, {-1, 0, -1, -1}};
    // The end is the index of the paragraph's line feed, 2 for "ab" and 18 for "cd". The last
    // paragraph, the single "e" at 19 without a line feed, gives 19 for both. For an index with no
    // group both outputs are expected at -1, the value they start with.
    for (const auto& c : cases) {
        int32_t start = -1;
        int32_t end = -1;
        EXPECT_EQ(Open().GetGroupRange(c.index, &start, &end), c.found) << c.index;
        EXPECT_EQ(start, c.start) << c.index;
        EXPECT_EQ(end, c.end) << c.index;
    }
    EXPECT_EQ(Open().GetGroupRange(0, nullptr, nullptr), 0);
    // Every line lies on the first page.
    EXPECT_EQ(Open().GetParaIndexInPage(0), 0);
    // Index 17 is the "d", in a paragraph further down the page, so its number must be above 0.
    // Positions outside the text answer -1, as 0 is a valid number.
    EXPECT_GT(Open().GetParaIndexInPage(17), 0);
    EXPECT_EQ(Open().GetParaIndexInPage(-1), -1);
    EXPECT_EQ(Open().GetParaIndexInPage(1 << 20), -1);
}

TEST_F(SgmlParagraphTest, EveryPageStyleMarkGoesWithItsLineFeed) {
    // A mark that leads a paragraph goes; one inside a paragraph is no page-style mark.
    ASSERT_EQ(Open().AppendChars(1, u"\n"), 0);
    ASSERT_EQ(Open().AppendPageStyleMarkByName(u"本文", nullptr), 0);
    ASSERT_EQ(Open().AppendChars(1, u"f"), 0);
    // This mark follows the "f" in the same paragraph, so it does not lead one and must survive.
    ASSERT_EQ(Open().AppendPageStyleMarkByName(u"本文", nullptr), 0);
    PutCaret(0);
    EXPECT_EQ(Open().RemoveAllPageStyleMarks(), 0);
    const std::u16string text = Text();
    EXPECT_EQ(text.substr(0, 9), u"ab\ncd\ne\nf");
    // Two leading marks of 13 units are gone, each with its line feed; 9 units of text and the 13
    // of the mark behind "f" remain.
    EXPECT_EQ(text.size(), 9u + 13);
}

TEST_F(SgmlParagraphTest, AttributeBlocksAreReadChangedAndRemoved) {
    // A block with key 3 at the start of "cd", in place of the mark.
    ASSERT_EQ(Open().DeleteChars(3, 13), 0);
    // Works on the body directly, at position 3, where "c" stands now that the mark is deleted.
    // The layout knows nothing of it, so PutCaret follows before the slots are used.
    CAttrBlock created(&document_->Body());
    int32_t length = 0;
    ASSERT_EQ(created.Create(3, length), 1);
    int32_t delta = 0;
    ASSERT_EQ(created.SetValue(3, 2, u"\x0007\x0008", delta), 1);
    PutCaret(0);
    uint16_t values[4] = {};
    int32_t count = -1;
    // The answer and the count are both the number of values under the key. A key the block lacks,
    // or a position with no block, gives 0, and count is overwritten with 0 too.
    EXPECT_EQ(Open().GetAttrBlockValues(3, 3, values, &count), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[1], 8);
    EXPECT_EQ(Open().GetAttrBlockValues(3, 9, values, &count), 0);
    EXPECT_EQ(Open().GetAttrBlockValues(0, 3, values, &count), 0);
    EXPECT_EQ(count, 0);
    plat::SgmlParaAttrs record{};
    ASSERT_EQ(Open().GetAttrBlockRecord(3, &record), 0);
    // Key 3's first four values at 6; key 0 absent at 0; 34 always 0x8000.
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.bytes + 6), 7);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.bytes + 8), 8);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.bytes + 10), 0);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.bytes + 0), 0xFFFF);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(record.bytes + 34), 0x8000);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.bytes + 216), 0u);
    // A key removed, a paragraph's key set through its line; the units it added reported.
    EXPECT_EQ(Open().RemoveAttrBlockKey(3, 3), 0);
    EXPECT_EQ(Open().GetAttrBlockValues(3, 3, values, &count), 0);
    PutCaret(0);
    const uint16_t on[] = {1};
    int32_t added = 0;
    // Position 4 only has to lie in the paragraph; the values go to the block at its start, at 3.
    // The count of added units tells the caller how far later positions moved, and a call without
    // an address for it is refused.
    ASSERT_EQ(Open().SetParaAttrValues(4, 45, 1, on, &added), 0);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(Open().SetParaAttrValues(4, 45, 1, on, nullptr), kRefused);
    EXPECT_EQ(Open().SetParaAttrValues(4, 45, -1, on, &added), kRefused);
    ASSERT_EQ(Open().GetAttrBlockRecord(3, &record), 0);
    // Key 45 shows up in the record as bit 21 of the 32-bit word at 216, which was 0 before the
    // key was set.
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.bytes + 216), 0x200000u);
    // Key 45 set: the block stays when paragraph blocks are stripped; cleared, it goes.
    PutCaret(0);
    ASSERT_EQ(Open().StripParaAttrBlocks(), 0);
    EXPECT_EQ(Open().GetAttrBlockValues(3, 45, values, &count), 1);
    const uint16_t off[] = {0};
    PutCaret(0);
    ASSERT_EQ(Open().SetParaAttrValues(4, 45, 1, off, &added), 0);
    PutCaret(0);
    ASSERT_EQ(Open().StripParaAttrBlocks(), 0);
    // With key 45 at 0 the strip took the whole block, so the text is back to its 7 units.
    EXPECT_EQ(Text(), u"ab\ncd\ne");
    // A block deleted whole answers its length; no block there answers 0.
    ASSERT_EQ(created.Create(3, length), 1);
    PutCaret(0);
    // A block just created, with no value set, is 10 units long.
    EXPECT_EQ(Open().DeleteAttrBlock(3), 10);
    EXPECT_EQ(Open().DeleteAttrBlock(3), 0);
    EXPECT_EQ(Text(), u"ab\ncd\ne");
}

TEST_F(SgmlOpenTest, FieldsWithParametersGoInInReadingOrder) {
    ASSERT_EQ(Open().AppendChars(2, u"ab"), 0);
    PutCaret(0);
    plat::SgmlFieldDesc field;
    field.kind = 63;
    field.value = 4;  // its parameters carry text
    const SgmlCharRecord textRecord = RecordWithFont(6);
    plat::SgmlParamDesc params[2];
    params[0].key = 1;
    params[0].value = 4;
    params[0].textLength = 2;
    params[0].text = u"xy";
    params[0].textRecord = &textRecord;
    params[1].key = 2;
    params[1].textLength = 0;
    // The parameters follow the field in array order: the field at 1 to 12, the first parameter at
    // 13 to 26, the second at 27 to 38 and "b" at 39. A parameter has 7 units of head, its text
    // and a 5-unit end mark, so 14 and 12 units.
    ASSERT_EQ(Open().InsertFieldWithParams(1, &field, 2, params), 0);
    const std::u16string header{0x1C, 0, 12, 0, 63, 0, 4, 0};
    const std::u16string first{0x1C, 1, 7, 0, 1, 4, 0x1D, u'x', u'y', 0x1E, 5, 0, 1, 0x1F};
    const std::u16string second{0x1C, 1, 7, 0, 2, 0, 0x1D, 0x1E, 5, 0, 1, 0x1F};
    std::u16string text = Text();
    ASSERT_EQ(text.size(), 2u + 12 + first.size() + second.size());
    EXPECT_EQ(text.substr(1, 8), header);
    EXPECT_EQ(text.substr(13, first.size()), first);
    EXPECT_EQ(text.substr(13 + first.size(), second.size()), second);
    EXPECT_EQ(text.back(), u'b');
    std::array<SgmlCharRecord, 2> records{};
    // The first parameter's text starts behind its 7-unit head, 13 + 7 = 20, and carries the
    // record given for the text.
    ASSERT_EQ(Open().GetCharAttrs(20, 2, records.data(), nullptr), 0);
    EXPECT_EQ(FontOf(records[0]), 6);
    EXPECT_EQ(Open().GetParamTextLength(1, 1), 2);
    // One parameter first, after one, and last; each with default records.
    plat::SgmlParamDesc one;
    one.key = 9;
    one.textLength = 1;
    one.text = u"q";
    const int32_t before = Open().GetTextLength();
    EXPECT_EQ(Open().InsertParamFirst(1, &one), 0);
    // 7 units of head, 1 of text and 5 of end mark make 13; three such insertions give the 39
    // checked below.
    EXPECT_EQ(Open().GetTextLength(), before + 13);
    EXPECT_EQ(Text().substr(13, 7), (std::u16string{0x1C, 1, 7, 0, 9, 0, 0x1D}));
    // The 2 is a place counted from one, not a key: after the insertion at the front the second
    // parameter is the one with key 1, so the new one starts at 13 + 13 + 14 = 40.
    EXPECT_EQ(Open().InsertParamAfter(1, 2, &one), 0);
    EXPECT_EQ(Text().substr(13 + 13 + first.size(), 5), (std::u16string{0x1C, 1, 7, 0, 9}));
    EXPECT_EQ(Open().InsertParamLast(1, &one), 0);
    EXPECT_EQ(Open().GetTextLength(), before + 39);
    // The last 14 units are the new parameter's 13 and the "b" behind the field.
    EXPECT_EQ(Text().substr(Text().size() - 14, 5), (std::u16string{0x1C, 1, 7, 0, 9}));
    // A parameter's text replaced by key; no field at the position refuses.
    EXPECT_GT(Open().SetParam(1, 1, 4, 3, u"uvw", nullptr, 0, 0), 0);
    // Here 1 is a key: the parameter now in first place has key 9 and one unit of text, so 3 can
    // only come from the one just replaced.
    EXPECT_EQ(Open().GetParamTextLength(1, 1), 3);
    const int32_t length = Open().GetTextLength();
    EXPECT_EQ(Open().InsertParamFirst(0, &one), kRefused);
    EXPECT_EQ(Open().SetParam(0, 1, 4, 1, u"u", nullptr, 0, 0), kNotDone);
    EXPECT_EQ(Open().GetTextLength(), length);
    // Appended at the end of the body, before its end unit.
    ASSERT_EQ(Open().AppendFieldWithParams(&field, 1, params), 0);
    // Only one of the two parameters is passed, so the body grows by 12 + 14.
    EXPECT_EQ(Open().GetTextLength(), length + 12 + static_cast<int32_t>(first.size()));
    EXPECT_EQ(Text().substr(static_cast<size_t>(length), 8), header);
    // A field item at the caret, with the default record.
    PutCaret(0);
    EXPECT_EQ(Open().InsertFieldItemAtCaret(&field), 12);
    EXPECT_EQ(Text().substr(0, 8), header);
}

TEST_F(SgmlOpenTest, ATagPairWrapsEachSelectedRange) {
    ASSERT_EQ(Open().AppendChars(8, u"abcdefgh"), 0);
    PutCaret(0);
    CEditRange& ranges = FindEditRoot(document_->control)->GetRanges();
    // Two selected ranges, "bc" at 1 to 3 and "fg" at 5 to 7, each end lying behind the last unit.
    ASSERT_EQ(ranges.AddSpan(0, 1, 3, 0), 1);
    ASSERT_EQ(ranges.AddSpan(0, 5, 7, 0), 1);
    // Twice the 7 units of the two tags; unlike at a bare caret, no blank is added. The first pair
    // reports 1 and 1 + 3 + 2 = 6, the place of its end text. The second range starts at 5 + 7 =
    // 12 and its end text at 17.
    EXPECT_EQ(Open().InsertTagPair(3, u"<i>", 3, u"</i>", 4), 14);
    EXPECT_EQ(Text(), u"a<i>bc</i>de<i>fg</i>h");
    ASSERT_EQ(library_.inserted.size(), 2u);
    EXPECT_EQ(library_.inserted[0], (sgml_test::RecordingSgmlLibrary::Inserted{1, 6, 3}));
    // The second range moved behind the first pair.
    EXPECT_EQ(library_.inserted[1], (sgml_test::RecordingSgmlLibrary::Inserted{12, 17, 3}));
    // The last range is the caret's again.
    EXPECT_EQ(ranges.GetCount(), 1);
    EXPECT_NE(FindEditRoot(document_->control)->GetCaret().GetCurrentRange(), nullptr);
}

TEST_F(SgmlOpenTest, TheCaretGoesToAnotherTextOnlyWhenThereIsOne) {
    ASSERT_EQ(Open().AppendChars(2, u"ab"), 0);
    PutCaret(1);
    EXPECT_EQ(Open().GoToText(0), 0);
    EXPECT_EQ(Open().GetCaretIndex(), 1);
    // A text number that does not exist gives -7, and the caret must not have moved on the way to
    // finding out.
    EXPECT_EQ(Open().GoToText(0x7FFF), -7);
    EXPECT_EQ(Open().GetCaretIndex(), 1);
}

TEST_F(SgmlOpenTest, FontsAreFoundByNameAndStyled) {
    uint16_t id = 0xFFFF;
    ASSERT_EQ(Open().GetFontId(0, u"ＭＳ 明朝", 0, 0, &id), 0);
    EXPECT_NE(id, 0xFFFF);
    uint16_t bold = 0xFFFF;
    // Only that an id is written is checked, not that it differs from the plain font's.
    ASSERT_EQ(Open().GetFontId(0, u"ＭＳ 明朝", 1, -1, &bold), 0);
    EXPECT_NE(bold, 0xFFFF);
    EXPECT_EQ(Open().GetFontId(5, u"ＭＳ 明朝", 0, 0, &id), kNotDone);
    EXPECT_EQ(Open().GetFontId(0, nullptr, 0, 0, &id), kNotDone);
    EXPECT_EQ(Open().GetFontId(0, u"ＭＳ 明朝", 0, 0, nullptr), kNotDone);
}

TEST_F(SgmlOpenTest, TheDocumentIsReplacedByTheLibrarysInMemory) {
    ASSERT_EQ(Open().AppendChars(5, u"hello"), 0);
    const std::vector<uint8_t> saved = document_->document->FileObject()->SaveNativeToMemory();
    ASSERT_FALSE(saved.empty());
    // The text is changed after saving, so "hello" can come back only from the block.
    ASSERT_EQ(Open().DeleteChars(0, 5), 0);
    ASSERT_EQ(Open().AppendChars(3, u"xyz"), 0);
    const plat::GlobalHandle block = plat::GlobalAlloc(saved.size());
    ASSERT_NE(block, 0u);
    std::copy(saved.begin(), saved.end(), static_cast<uint8_t*>(plat::GlobalLock(block)));
    // The block is filled and unlocked before the slot gets it. Loading does not take it over: the
    // test frees it afterwards, and that must still succeed.
    ASSERT_TRUE(plat::GlobalUnlock(block));
    EXPECT_EQ(Open().LoadFromGlobalMemory(block), 0);
    EXPECT_EQ(Text(), u"hello");
    EXPECT_TRUE(plat::GlobalFree(block));
    // Bytes that hold no document, or no block at all: -3, the document kept.
    const plat::GlobalHandle junk = plat::GlobalAlloc(64);
    EXPECT_EQ(Open().LoadFromGlobalMemory(junk), kRefused);
    EXPECT_TRUE(plat::GlobalFree(junk));
    // Handle 0 is no block. The text is compared after both failures, so neither may clear the
    // document before it knows that the bytes can be read.
    EXPECT_EQ(Open().LoadFromGlobalMemory(0), kRefused);
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(Open().RefreshPanes(), 0);
}

// The new slots' refusals: a bad position, count, name or address changes nothing.
TEST_F(SgmlOpenTest, BadArgumentsOfTheItemAndStyleSlotsChangeNothing) {
    ASSERT_EQ(Open().AppendChars(4, u"abcd"), 0);
    PutCaret(0);
    plat::SgmlFieldDesc field;
    field.kind = 63;
    plat::SgmlFieldDesc badData = field;
    badData.dataLength = 4;  // no data address
    plat::SgmlParamDesc badText;
    badText.textLength = 3;  // no text address
    // The text alone would fit: with its 12 fixed units the parameter comes to 0x7FFFFFFC. The 12
    // units of the field carry the sum past the largest 32-bit value, so it must be checked before
    // anything is inserted; the buffer itself holds one unit.
    plat::SgmlParamDesc huge;
    huge.textLength = 0x7FFFFFF0;
    huge.text = u"x";
    plat::SgmlPageStyleRecord record{};
    int32_t start = 0;
    uint16_t values[4] = {};
    // The slots that answer a number of values or units, or whether something was found, give 0
    // for a bad argument; the others give one of the two codes. The id 0x10000 is one above the
    // 16-bit range and would become 0 if it were cut down instead of refused.
    const struct {
        const char* what;
        std::function<int32_t()> call;
        int32_t expected;
    } cases[] = {
        {"field past the text", [&] { return Open().InsertFieldWithParams(9, &field, 0, nullptr); }, kNotDone},
        {"field without data", [&] { return Open().InsertFieldWithParams(0, &badData, 0, nullptr); }, kNotDone},
        {"parameters without an array", [&] { return Open().InsertFieldWithParams(0, &field, 2, nullptr); }, kNotDone},
        {"negative parameter count", [&] { return Open().AppendFieldWithParams(&field, -1, nullptr); }, kNotDone},
        {"parameter without its text", [&] { return Open().AppendFieldWithParams(&field, 1, &badText); }, kNotDone},
        {"parameter too long", [&] { return Open().AppendFieldWithParams(&field, 1, &huge); }, kNotDone},
        {"parameter into no field", [&] { return Open().InsertParamLast(1, &badText); }, kRefused},
        {"parameter at a bad position", [&] { return Open().InsertParamAfter(-5, 1, &badText); }, kRefused},
        {"no field descriptor", [&] { return Open().InsertFieldItemAtCaret(nullptr); }, kNotDone},
        {"field at the caret without data", [&] { return Open().InsertFieldItemAtCaret(&badData); }, kNotDone},
        {"block values past the text", [&] { return Open().GetAttrBlockValues(1 << 20, 1, values, nullptr); }, 0},
        {"block deleted at a bad position", [&] { return Open().DeleteAttrBlock(-1); }, 0},
        {"key removed where no block is", [&] { return Open().RemoveAttrBlockKey(1, 1); }, kRefused},
        {"paragraph values past the text", [&] { return Open().SetParaAttrValues(99, 1, 1, values, &start); }, kRefused},
        {"record into no buffer", [&] { return Open().GetAttrBlockRecord(0, nullptr); }, kRefused},
        {"group range without outputs", [&] { return Open().GetGroupRange(0, &start, nullptr); }, 0},
        {"page style without a name", [&] { return Open().DefinePageStyle(&record, nullptr, 0, 0); }, kNotDone},
        {"page style without a record", [&] { return Open().DefinePageStyle(nullptr, u"x", 0, 0); }, kNotDone},
        {"page style of a bad id", [&] { return Open().DeletePageStyleById(0x10000); }, kNotDone},
        {"rename to nothing", [&] { return Open().RenamePageStyle(u"x", u""); }, kNotDone},
        {"change without a record", [&] { return Open().ModifyPageStyleByName(u"x", nullptr); }, kNotDone},
        {"default into no buffer", [&] { return Open().GetDefaultPageStyle(nullptr); }, kNotDone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.what;
        EXPECT_EQ(Text(), u"abcd") << c.what;
    }
    // The text can't show a style added by mistake, so the sheet is checked on its own.
    EXPECT_EQ(Sheet().GetPageStyleCount(), 0u);
}

}  // namespace
}  // namespace vlk::sgml_open_test
