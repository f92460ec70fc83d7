/*
 * Runs the version-5 load and save passes over small texts built from item helpers and checks the
 * units, character records and return codes that come out. Loading rewrites a store in place into
 * the newer form; saving writes the older form into a second, empty store and leaves the source as
 * it was. Many cases do both in turn and expect the original units back, others pin what is
 * deliberately lost. A result of 1 means success and -32 stands for refused input or a damaged
 * text.
 */
#include <gtest/gtest.h>

#include "control/records/line_grid_item.h"
#include "control/records/v5_text_load_pass.h"
#include "control/records/v5_text_form.h"
#include "control/records/v5_text_save_pass.h"
#include "control/textstore/attr_block.h"
#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"
#include "tests/control/records/v5_text_fixture.h"

namespace vlk {
namespace {

using namespace v5_test;

// The copy store is built with this id, and the save pass is given the same one.
constexpr uint16_t kTempId = 0x8001;

// Loads units as a version-5 text of store 0; then, when wanted, saves it back into a copy.
struct V5Texts {
    // The fill runs after the members below are initialized, so the store already exists. Its
    // result is checked inside the helper, as a constructor cannot hold a fatal assertion.
    explicit V5Texts(const std::u16string& units) { Fill(loaded, units); }

    int32_t Load() { return CV5TextLoadPass(&document).Run(&loaded); }
    // A new pass object is made for each call, so nothing carries over from load to save except
    // the stores and the document. The source id matters: some fields are kept for 0 but not for
    // 3.
    int32_t Save(uint16_t sourceId = 0) {
        return CV5TextSavePass(&document, CV5TextSavePass::kModeTexts).Run(&loaded, &saved, sourceId, kTempId);
    }

    FakeV5Document document;
    CTextStore loaded{nullptr, 0, false};
    CTextStore saved{nullptr, kTempId, false};
};

// The library is there for a test while this lives, and absent otherwise.
class LinkCodeLibrary {
public:
    LinkCodeLibrary() { EXPECT_TRUE(plat::EnsureLinkCodeLibraryRegistered(plat::TheModuleTable())); }
    // Unregistering here keeps the library from leaking into later tests that depend on its
    // absence. The result is dropped because a destructor has no way to return it.
    ~LinkCodeLibrary() { static_cast<void>(plat::TheModuleTable().Unregister(plat::kLinkCodeLibraryName)); }
};

TEST(V5TextPassTest, RankedStyleKeyLoadsAsKey80AndSavesAsKey0) {
    // "ランク３" is style 7 of the file.
    V5Texts texts(AttrBlock({0, 1, 7}) + u"ab");
    texts.document.ranks[7] = 3;
    ASSERT_EQ(texts.Load(), 1);

    CAttrBlock block(&texts.loaded);
    ASSERT_EQ(block.Attach(0), 1);
    char16_t values[2] = {};
    int32_t count = 0;
    // Key 80 takes two values where key 0 had one: the rank 3 that the document gave for style 7,
    // and 0xFFFB.
    ASSERT_EQ(block.GetValue(80, values, 2, count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 0xFFFB);
    int32_t keyPos = 0;
    int32_t logical = 0;
    EXPECT_EQ(block.FindKey(0, keyPos, count, logical), 0);
    // The block has changed its length by now, so the text is compared from wherever the block
    // ends.
    EXPECT_EQ(Contents(texts.loaded).substr(block.Length()), u"ab");

    ASSERT_EQ(texts.Save(), 1);
    // Saving writes 0xFFFB and not the original 7, so a ranked style does not get its old number
    // back. The document is told that 0xFFFB is in use.
    EXPECT_EQ(Contents(texts.saved), AttrBlock({0, 1, 0xFFFB}) + u"ab");
    EXPECT_EQ(texts.document.usedStyles, std::vector<uint16_t>{0xFFFB});
}

TEST(V5TextPassTest, StyleKeyOfAnUnrankedStyleStays) {
    // The document has no rank for style 7 and answers -1, so the key is left unchanged.
    const std::u16string units = AttrBlock({0, 1, 7}) + u"x";
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    EXPECT_EQ(Contents(texts.loaded), units);
}

TEST(V5TextPassTest, StyleKeyWithoutValueOrDocumentFails) {
    V5Texts noValue(AttrBlock({0, 0}));
    EXPECT_EQ(noValue.Load(), -32);
    CTextStore store(nullptr, 0, false);
    Fill(store, AttrBlock({0, 1, 7}));
    // The key needs the document for its rank, so a pass without one fails on this text instead of
    // skipping the key.
    EXPECT_EQ(CV5TextLoadPass(nullptr).Run(&store), -32);
    EXPECT_EQ(CV5TextLoadPass(nullptr).Run(nullptr), -32);
}

TEST(V5TextPassTest, RunOfSettingLoadsWithItsLastMarkedAndSavesPlain) {
    for (const uint32_t shift : {CTextAttrRecord::kClosenessShift, CTextAttrRecord::kProhibitDivideShift}) {
        SCOPED_TRACE(shift);
        V5Texts texts(u"abcd");
        CTextAttrRecord on = CTextAttrRecord::Blank();
        v5_form::SetSetting(on, shift, 2);
        // The fourth character stays without the setting, which makes position 2 the end of the
        // run.
        for (int32_t i = 0; i < 3; ++i) SetRecord(texts.loaded, i, on);
        ASSERT_EQ(texts.Load(), 1);
        EXPECT_EQ(RecordAt(texts.loaded, 0).GetSwitch(shift), 2u);
        EXPECT_EQ(RecordAt(texts.loaded, 1).GetSwitch(shift), 2u);
        // The value 2 means the setting is on and 3 marks the last character of its run. Saving
        // turns the 3 back into 2, so the mark exists only in the loaded form.
        EXPECT_EQ(RecordAt(texts.loaded, 2).GetSwitch(shift), 3u);
        EXPECT_EQ(RecordAt(texts.loaded, 3).GetSwitch(shift), 0u);

        ASSERT_EQ(texts.Save(), 1);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(RecordAt(texts.saved, i).GetSwitch(shift), 2u) << i;
    }
}

TEST(V5TextPassTest, RunEndLooksPastItemsToTheNextCharacter) {
    // The next plain character follows an attribute block and a hidden parameter text.
    V5Texts texts(u"a" + AttrBlock({}) + FieldItem(1, {}) + ParamItem(0) + u"hidden" + EndMark() + u"b");
    CTextAttrRecord on = CTextAttrRecord::Blank();
    v5_form::SetSetting(on, CTextAttrRecord::kClosenessShift, 2);
    SetRecord(texts.loaded, 0, on);
    // The text ends with "b", so its position is the last one before the end mark.
    const auto last = static_cast<int32_t>(Contents(texts.loaded).size()) - 1;
    SetRecord(texts.loaded, last, on);
    ASSERT_EQ(texts.Load(), 1);
    // Were the items or the hidden text taken as the next character, the run would end here and
    // "a" would get 3.
    EXPECT_EQ(RecordAt(texts.loaded, 0).GetSwitch(CTextAttrRecord::kClosenessShift), 2u);
    EXPECT_EQ(RecordAt(texts.loaded, last).GetSwitch(CTextAttrRecord::kClosenessShift), 3u);
}

TEST(V5TextPassTest, LongLinkTextSavesAsSixtyFourUnitsHoldingItsFirstFifty) {
    std::u16string text;
    for (int32_t i = 0; i < 60; ++i) text.push_back(static_cast<char16_t>(u'A' + i % 26));
    V5Texts texts(Field(34, std::u16string{1, 0} + text, u"link") + u"z");
    ASSERT_EQ(texts.Save(), 1);
    // The input is in the newer form, with a 0 after the link type. Cutting 8 units of head and 4
    // of trailer from the 64-unit hyperlink leaves 52 units of data: the type, 50 of text and a
    // closing NUL.
    EXPECT_EQ(Contents(texts.saved), Field(34, V5Hyperlink(1, text.substr(0, 50)).substr(8, 52), u"link") + u"z");
}

TEST(V5TextPassTest, HyperlinkTakesTheShortFormOnLoadAndTheLongOnSave) {
    const std::u16string units = V5Hyperlink(1, u"http://x") + ParamItem() + u"see" + EndMark();
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    // The item shrinks from 64 units to 12 + 2 + 8 = 22, and its length units change with it. The
    // parameter item, the text and the end mark stay as they were.
    EXPECT_EQ(Contents(texts.loaded), V6Hyperlink(1, u"http://x") + ParamItem() + u"see" + EndMark());
    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), units);
}

TEST(V5TextPassTest, CodedHyperlinkRoundTripsThroughTheLibrary) {
    // Link type 10 keeps a code in place of its text, so both passes need the library to be
    // registered.
    LinkCodeLibrary library;
    const std::u16string units = V5Hyperlink(10, u"資料室の棚") + ParamItem() + u"棚" + EndMark();
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    const std::u16string loaded = Contents(texts.loaded);
    // The item is 12 + 2 + 3 = 17 units, followed by the parameter item of 7, one character and
    // the end mark of 5.
    ASSERT_EQ(loaded.size(), 17u + 7 + 1 + 5);  // a 3-unit code
    EXPECT_EQ(loaded[8], 10);
    EXPECT_EQ(loaded[9], 0);
    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), units);
    // Each pass must release the library it loaded, otherwise the count would stay above 0.
    EXPECT_EQ(plat::TheModuleTable().LoadCount(plat::kLinkCodeLibraryName), 0u);
}

TEST(V5TextPassTest, CodedHyperlinkWithoutTheLibraryBecomesPlainText) {
    V5Texts texts(u"<" + V5Hyperlink(10, u"http://x") + ParamItem() + u"see" + EndMark() + u">");
    // Losing the link is not an error: the load still succeeds, the item and its marks go, and the
    // visible text stays in place.
    ASSERT_EQ(texts.Load(), 1);
    EXPECT_EQ(Contents(texts.loaded), u"<see>");

    // An unknown code on save drops the hyperlink the same way.
    V5Texts unknown(V6Hyperlink(10, u"zz9") + ParamItem() + u"see" + EndMark());
    ASSERT_EQ(unknown.Save(), 1);
    EXPECT_EQ(Contents(unknown.saved), u"see");
}

TEST(V5TextPassTest, LinkTextIsReadWithinItsItem) {
    // A 20-unit item whose text runs without a NUL up to its trailer.
    V5Texts texts(FieldItem(34, u"\x0001" u"abcdefg") + u"z");
    ASSERT_EQ(texts.Load(), 1);
    EXPECT_EQ(Contents(texts.loaded), V6Hyperlink(1, u"abcdefg") + u"z");
}

TEST(V5TextPassTest, DamagedItemsFailTheWalk) {
    struct Case {
        std::u16string units;
        bool onSave;
    };
    // An empty field already takes 12 units, so 5 cannot be right. The underline field here has 14
    // units where a whole one has 86.
    const Case cases[] = {
        {std::u16string{0x1C, 0, 5, 0, 34, 0} + u"abcdef", false},     // below a field's least length
        {std::u16string{0x1C, 7, 200, 0} + u"abc", false},             // past the text
        {std::u16string{0x1C, 1, 9, 0, 1, 1, 0x1D} + u"ab", false},    // a parameter item of 9 units
        {FieldItem(65, u"ab") + ParamItem() + u"t" + EndMark(), false},  // an underline field too short
        {FieldItem(71, {}) + ParamItem() + u"t" + EndMark(), true},     // kind 71 without its item
    };
    for (const Case& damaged : cases) {
        // The damaged units go straight into the store, and the save cases run without a load
        // before them, so the error comes from the pass named.
        V5Texts texts(damaged.units);
        EXPECT_EQ(damaged.onSave ? texts.Save() : texts.Load(), -32) << damaged.units.size();
    }
}

TEST(V5TextPassTest, DeeplyNestedFieldTextsFailInsteadOfRecursing) {
    std::u16string units;
    const std::u16string overlay = FieldItem(66, std::u16string(5, u'\0'));
    // Each level adds an item of 17 units and a parameter item of 7 without closing the one
    // before, so the "x" lies 200 fields deep.
    for (int32_t i = 0; i < 200; ++i) units += overlay + ParamItem();
    units += u"x";
    for (int32_t i = 0; i < 200; ++i) units += EndMark();
    V5Texts texts(units);
    EXPECT_EQ(texts.Load(), -32);
}

TEST(V5TextPassTest, UnderlineFieldColoursItsTextOnLoadAndCarriesThemOnSave) {
    // Colour 0x00112233, underline kind 2, decoration colour 0x00445566.
    const std::u16string data = {0x2233, 0x0011, 2, 0x5566, 0x0044};
    // Five values and 69 zeros make 74 units of data, and with the 12 of the item itself the field
    // takes 86.
    const std::u16string units = FieldItem(65, data + std::u16string(69, u'\0')) + ParamItem() + u"ab" + EndMark();
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    // The field's text starts after the 86 units of the item and the 7 of the parameter item. The
    // next character must have an equal record, as the field colours its whole text.
    const CTextAttrRecord a = RecordAt(texts.loaded, 86 + 7);
    EXPECT_EQ(a.CharColor, 0x00112233u);
    EXPECT_EQ(a.DecoColor, 0x00445566u);
    EXPECT_EQ(a.LineKinds & 0xF, 2);
    EXPECT_EQ(RecordAt(texts.loaded, 86 + 8), a);

    // Saved: the item takes the values of its first character, which lose them.
    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), units);
    // The expected record has the blank colours again but an underline set to 0, which is why
    // Blank alone is not compared.
    CTextAttrRecord cleared = CTextAttrRecord::Blank();
    cleared.SetUnderLine(0);
    EXPECT_EQ(RecordAt(texts.saved, 86 + 7), cleared);
}

// A field walked with its flag may hold another: the text inside keeps both fields' lines, and
// the text after the inner field still belongs to the outer one, on load and on save.
TEST(V5TextPassTest, TextInAndAfterANestedFieldKeepsTheOuterFieldsValues) {
    // Strike-through field, colour 0x00112233, decoration colour 0x00445566.
    const std::u16string strike = FieldItem(66, std::u16string{0x2233, 0x0011, 1, 0x5566, 0x0044} + std::u16string(69, 0));
    const std::u16string underline = FieldItem(65, std::u16string{0, 0, 1, 0, 0} + std::u16string(69, 0));
    const std::u16string units = strike + ParamItem() + u"a" + underline + ParamItem() + u"b" + EndMark() + u"c" + EndMark();
    // Behind "c" stands only the outer end mark of 5 units, so it is the sixth unit from the end.
    const auto after = static_cast<int32_t>(units.size()) - 6;  // "c"
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    // "c" must match "a": leaving the inner field brings back the outer field's values and does
    // not clear them.
    EXPECT_EQ(RecordAt(texts.loaded, after), RecordAt(texts.loaded, 86 + 7));
    EXPECT_EQ(RecordAt(texts.loaded, after).CharColor, 0x00112233u);
    // The strike-through kind sits in bits 8 to 11 of the line kinds, and the 1 in the item
    // becomes 7 in the record.
    EXPECT_EQ((RecordAt(texts.loaded, after).LineKinds >> 8) & 0xF, 7);
    // Inside both fields: underlined and struck through.
    const CTextAttrRecord both = RecordAt(texts.loaded, 86 + 8 + 86 + 7);
    EXPECT_EQ(both.LineKinds & 0xF, 1);
    EXPECT_EQ((both.LineKinds >> 8) & 0xF, 7);

    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), units);
    EXPECT_EQ(RecordAt(texts.saved, after), RecordAt(texts.saved, 86 + 7));
    EXPECT_EQ((RecordAt(texts.saved, after).LineKinds >> 8) & 0xF, 0);
}

TEST(V5TextPassTest, StrikeFieldOutsideBodyAndFootnoteIsReducedToItsText) {
    V5Texts texts(u"<" + FieldItem(66, std::u16string(74, u'\0')) + ParamItem() + u"ab" + EndMark() + u">");
    // Only the source id differs from the saves above: with id 0 a strike-through field is written
    // back whole, with 3 its item and marks are removed.
    ASSERT_EQ(texts.Save(3), 1);
    EXPECT_EQ(Contents(texts.saved), u"<ab>");
}

TEST(V5TextPassTest, ColouredItemIsRedOnLoadAndUnsetOnSave) {
    const std::u16string units = FieldItem(25, std::u16string(1, u'\0')) + u"a";
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    // The colour has red in its low byte, and it goes on the record of the item's first unit, not
    // on the text behind it.
    EXPECT_EQ(RecordAt(texts.loaded, 0).CharColor, 0x0000FFu);
    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(RecordAt(texts.saved, 0).CharColor, 0xFFFFFFFFu);
}

TEST(V5TextPassTest, FrameTextFieldSavesAsItsText) {
    // A field of kind 71 needs the kind 25 item right behind it; without one the save fails, as in
    // the damaged cases. Here both items go, along with the parameter item and the end mark.
    V5Texts texts(u"<" + FieldItem(71, {}) + FieldItem(25, std::u16string(1, u'\0')) + ParamItem() + u"box" + EndMark() + u">");
    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), u"<box>");
}

TEST(V5TextPassTest, LineGridKeyTakesItsFlagsIntoRecordsAndBack) {
    // Unit 0x0501: flags 8 and 10 set; unit 0x0A02: flags 9 and 11; unit 0x0800: flag 11 on a
    // position without lines, whose record the grid item keeps as well.
    const std::u16string units = AttrBlock({144, 3, 0x0501, 0x0A02, 0x0800}) + u"r";
    V5Texts texts(units);
    ASSERT_EQ(texts.Load(), 1);
    std::vector<LineGridEntry> entries;
    ASSERT_TRUE(ReadLineGridItem(texts.loaded, 0, 3, entries));
    // Flag 8 + n sets corner n to 3. Thus 0x0501 has flags 8 and 10 and sets corners 0 and 2, and
    // 0x0A02 has flags 9 and 11 and sets corners 1 and 3.
    const std::vector<std::pair<uint16_t, std::vector<int>>> expected = {
        {0x0501, {3, 0, 3, 0}}, {0x0A02, {0, 3, 0, 3}}, {0x0800, {0, 0, 0, 3}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].Flags, expected[i].first);
        const uint8_t* corners = entries[i].Record.data() + 12;  // the four byte fields before the line kinds
        EXPECT_EQ((std::vector<int>(corners, corners + 4)), expected[i].second) << "entry " << i;
    }

    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), units);
}

// A grid item that is not whole entries (20 units of 0) fails the save; the text is kept.
TEST(V5TextPassTest, DamagedGridItemFailsTheSave) {
    const std::u16string units = AttrBlock({143, 3, 20, 0, 19}) + u"r";
    V5Texts texts(units);
    // Only success is ruled out, so the exact error code may change without breaking this test.
    EXPECT_NE(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.loaded), units);
}

TEST(V5TextPassTest, SaveNeedsAnEmptyCopyAndEndEmptiesIt) {
    V5Texts texts(u"abc");
    Fill(texts.saved, u"old");
    // A save into a store that already holds text is refused rather than appended; the same save
    // works once the copy is cleared.
    EXPECT_EQ(texts.Save(), -32);
    texts.saved.Clear();
    ASSERT_EQ(texts.Save(), 1);
    EXPECT_EQ(Contents(texts.saved), u"abc");
    // This pass did not do the save, so End has to work from the store and id it is given and not
    // from state kept by an earlier run.
    CV5TextSavePass pass(&texts.document, CV5TextSavePass::kModeTexts);
    EXPECT_EQ(pass.End(&texts.saved, kTempId), 1);
    // The count of 1 is the end mark alone, so the copy is empty and could take another save.
    EXPECT_EQ(texts.saved.GetCount(), 1);
    EXPECT_EQ(Contents(texts.loaded), u"abc");
}

}  // namespace
}  // namespace vlk
