// The page decorations of a new document read from the registry, and the character format
// given to their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/decoration_registry.h"
#include "platform/util/byte_order.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::StyleSheetTest;

// The key of an area is at index area - 1, as area 0 has none. Odd-page and even-page keys
// alternate, so an odd area number means an odd page; the tests use area % 2 for this.
constexpr std::u16string_view kAreaKeys[] = {u"\\OddTop",    u"\\EvenTop",    u"\\OddRight", u"\\EvenRight",
                                             u"\\OddBottom", u"\\EvenBottom", u"\\OddLeft",  u"\\EvenLeft"};

// Builds the 14 bytes of an HFInfo value one field at a time in little-endian order: length at 0,
// margin at 4, extra at 8, then the two single bytes. The length is a parameter of its own, so a
// test can make it disagree with the text.
std::vector<uint8_t> InfoBytes(uint32_t byteLength, int32_t margin, int32_t extra, uint8_t visible, uint8_t alignment) {
    std::vector<uint8_t> bytes(14);
    plat::StoreLittle(bytes.data(), byteLength);
    plat::StoreLittle(bytes.data() + 4, static_cast<uint32_t>(margin));
    plat::StoreLittle(bytes.data() + 8, static_cast<uint32_t>(extra));
    bytes[12] = visible;
    bytes[13] = alignment;
    return bytes;
}

// Two bytes for each unit, low byte first, with no terminator. The matching HFInfo length is
// therefore exactly twice the number of units.
std::vector<uint8_t> TextBytes(std::u16string_view text) {
    std::vector<uint8_t> bytes(2 * text.size());
    for (size_t i = 0; i < text.size(); ++i) plat::StoreLittle(bytes.data() + 2 * i, static_cast<uint16_t>(text[i]));
    return bytes;
}

// A document-information field (kind 54) showing result, as raw units of a text.
std::u16string DocInfoFieldUnits(std::u16string_view result) {
    // Three items surround the result: 12 and 7 units before it and 5 after it. Those counts are
    // also stored inside the items, in the third unit of the first two and the second unit of the
    // last, so adding or removing a unit means changing the count too.
    std::u16string units{0x1C, 0, 12, 0, 54, 0, 0x0404, 0x0010, 12, 0, 0, 0x1F, 0x1C, 1, 7, 0, 0, 1, 0x1D};
    units += result;
    units += std::u16string{0x1E, 5, 0, 1, 0x1F};
    return units;
}

// A document that counts the header and footer refreshes asked of it; each one marks the
// document modified, as a refresh that changes a text would.
class CountingDocumentSite final : public IControlDocumentSite {
public:
    explicit CountingDocumentSite(CVireonControl& control) : control_(control) {}
    void ResetForEmptyDocument(bool) override {}
    std::u16string DocumentPath() const override { return {}; }
    void RefreshHeaderFooterFields() override {
        ++refreshes;
        control_.SetDocumentStateFlags(control_.GetDocumentStateFlags() | 0xC0000000u);
    }
    int32_t refreshes = 0;

private:
    // Held by reference, so the control has to outlive the site.
    CVireonControl& control_;
};

class DecorationRegistryTest : public StyleSheetTest {
protected:
    void SetDecorationValue(std::u16string_view subKey, std::u16string_view name, plat::RegistryValue value) {
        std::u16string path(kPageDecorationKey);
        // The sub-key is appended as it is, so it must bring its own leading backslash; an empty
        // one addresses the decoration key itself.
        path += subKey;
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, path, name, std::move(value)),
                  plat::RegStatus::Success);
    }
    void ClearDecorations() {
        const plat::RegStatus status = registry_.DeleteTree(plat::RegistryRoot::CurrentUser, kPageDecorationKey);
        // A tree that does not exist counts as cleared, because a test may call this before it has
        // written any value.
        ASSERT_TRUE(status == plat::RegStatus::Success || status == plat::RegStatus::FileNotFound);
    }
    void SetCommonInfo(uint8_t separate, uint8_t mirror, uint8_t unit) {
        SetDecorationValue(u"", u"CommonInfo", plat::RegistryValue::Binary({separate, mirror, unit}));
    }
    // A decoration of the area (1..8) with a visible text.
    void SetDecoration(int32_t area, std::u16string_view text, int32_t margin = 700) {
        const std::u16string_view key = kAreaKeys[area - 1];
        SetDecorationValue(key, u"HFInfo",
                           plat::RegistryValue::Binary(InfoBytes(static_cast<uint32_t>(2 * text.size()), margin, -1, 1, 1)));
        SetDecorationValue(key, u"HFText", plat::RegistryValue::Binary(TextBytes(text)));
    }
    const CHeaderFooterRecord& Record(int32_t area) { return Sheet().DocPageLayout().HeaderFooter[static_cast<size_t>(area)]; }
    std::u16string AreaText(int32_t area) { return TextOf(Record(area).StoreId); }
    CTextAttrRecord AttrAt(int32_t area, int32_t index) {
        CTextAttrRecord record{};
        // ASSERT cannot be used in a function that returns a value. If the read fails, the test is
        // marked as failed and goes on with a zeroed record.
        EXPECT_TRUE(document->Store(static_cast<uint16_t>(Record(area).StoreId)).GetCharAttr(index, record));
        return record;
    }
};

// The decoration of area 1 is complete, yet without CommonInfo none of the areas is loaded. Texts
// stay empty, and visibility, margins and the unit equal the copy taken before Initialise.
TEST_F(DecorationRegistryTest, WithoutCommonInfoANewDocumentKeepsItsDecorations) {
    SetDecoration(1, u"見出し");
    CDocPageLayout before{};
    Sheet().GetDocPageLayout(before);
    ASSERT_EQ(Sheet().Initialise(), 1);
    for (int32_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
        EXPECT_EQ(AreaText(area), u"");
        EXPECT_EQ(Record(area).Visible, before.HeaderFooter[area].Visible);
        EXPECT_EQ(Record(area).Margin, before.HeaderFooter[area].Margin);
    }
    EXPECT_EQ(Sheet().DocPageLayout().MarginUnit, before.MarginUnit);
}

TEST_F(DecorationRegistryTest, NewHeadersThatShowDocumentInformationAreRefreshedInOnePass) {
    CountingDocumentSite site(document->control);
    document->control.SetDocumentSite(&site);
    // The two bits are cleared first because the site sets both on each refresh. Finding them
    // clear after Initialise then shows that the sheet put the earlier state back.
    document->control.SetDocumentStateFlags(document->control.GetDocumentStateFlags() & ~0xC0000000u);
    SetCommonInfo(1, 0, 0);
    SetDecoration(1, u"題" + DocInfoFieldUnits(u"x"));
    SetDecoration(3, DocInfoFieldUnits(u"y"));
    ASSERT_EQ(Sheet().Initialise(), 1);
    // Two areas show document information, but they share a single refresh.
    EXPECT_EQ(site.refreshes, 1);
    EXPECT_EQ(document->control.GetDocumentStateFlags() & 0xC0000000u, 0u) << "the modified bits stay as they were";

    // Without this the field of area 3 would still be in the registry and the second Initialise
    // would ask for another refresh. The counter is not reset, so 1 means that none was added.
    ClearDecorations();
    SetCommonInfo(1, 0, 0);
    SetDecoration(1, u"題");
    ASSERT_EQ(Sheet().Initialise(), 1);
    EXPECT_EQ(site.refreshes, 1) << "plain texts ask for nothing";
    // The site is a local object, so the control must let go of it before the test returns.
    document->control.SetDocumentSite(nullptr);
}

TEST_F(DecorationRegistryTest, SeparatePagesLoadEveryArea) {
    // Three different values show where each byte goes: the first reaches DecoFlag22, the second
    // DecoFlag21 and the third MarginUnit.
    SetCommonInfo(1, 2, 3);
    for (int32_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
        // Text and margin depend on the area number, so values loaded into the wrong area would be
        // noticed: area 4 gets "面4" and 400.
        SetDecoration(area, std::u16string(u"面") + static_cast<char16_t>(u'0' + area), 100 * area);
    }
    ASSERT_EQ(Sheet().Initialise(), 1);
    EXPECT_EQ(Sheet().DocPageLayout().MarginUnit, 3);
    for (int32_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
        SCOPED_TRACE(area);
        EXPECT_EQ(AreaText(area), std::u16string(u"面") + static_cast<char16_t>(u'0' + area));
        EXPECT_EQ(Record(area).Margin, 100 * area);
        // With separate pages a visible decoration is stored as 2 on odd pages and 3 on even
        // pages. With shared pages, as in the next test, it is 1 on odd pages, and the even ones
        // get 0.
        EXPECT_EQ(Record(area).Visible, area % 2 == 1 ? 2 : 3);
        EXPECT_EQ(Record(area).Format.AreaFlag44, 1);
        EXPECT_EQ(Record(area).Format.DecoFlag21, 2);
        EXPECT_EQ(Record(area).Format.DecoFlag22, 1);
    }
    EXPECT_EQ(AreaText(0), u"");
}

TEST_F(DecorationRegistryTest, SharedPagesReadOnlyTheOddPageAreas) {
    SetCommonInfo(0, 0, 1);
    // The even areas have decorations in the registry too, so their empty texts show that the
    // values were passed over and not merely absent.
    for (int32_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) SetDecoration(area, u"x");
    ASSERT_EQ(Sheet().Initialise(), 1);
    for (int32_t area = 1; area < CHeaderFooterRecord::kAreaCount; ++area) {
        SCOPED_TRACE(area);
        const bool odd = area % 2 == 1;
        EXPECT_EQ(AreaText(area), odd ? u"x" : u"");
        EXPECT_EQ(Record(area).Visible, odd ? 1 : 0);
        EXPECT_EQ(Record(area).Format.DecoFlag22, 0);
    }
}

TEST_F(DecorationRegistryTest, AKeptMarginOfMinusOneKeepsTheRecordsMargin) {
    // Taken before Initialise, as the load could replace it.
    const int32_t defaultMargin = Record(1).Margin;
    SetCommonInfo(1, 0, 0);
    // A margin of -1 means no margin of its own. The rest of the decoration is still used, as the
    // loaded text shows.
    SetDecoration(1, u"a", -1);
    ASSERT_EQ(Sheet().Initialise(), 1);
    EXPECT_EQ(Record(1).Margin, defaultMargin);
    EXPECT_EQ(AreaText(1), u"a");
}

TEST_F(DecorationRegistryTest, DecorationTextsTakeTheDecorationFontsByClass) {
    SetCommonInfo(1, 0, 0);
    SetDecorationValue(u"", u"JFont", plat::RegistryValue::String(u"ＭＳ 明朝"));
    SetDecorationValue(u"", u"RFont", plat::RegistryValue::String(u"Times New Roman"));
    // The numeric font is given by a name that refers to the Japanese font, so the digit at index
    // 3 must end with the same font number as the kanji at index 0.
    SetDecorationValue(u"", u"NFont", plat::RegistryValue::String(u"和文ﾌｫﾝﾄ"));
    CTextAttrRecord attrs = CTextAttrRecord::Blank();
    attrs.CharColor = 0x00FF00;
    // AttrInfo holds the record in its serialized form, so the buffer needs kSize bytes before
    // WriteBytes fills it.
    std::vector<uint8_t> attrBytes(CTextAttrRecord::kSize);
    attrs.WriteBytes(attrBytes.data());
    SetDecorationValue(u"", u"AttrInfo", plat::RegistryValue::Binary(attrBytes));
    SetDecoration(1, u"頁aか1");
    ASSERT_EQ(Sheet().Initialise(), 1);

    ASSERT_EQ(AreaText(1), u"頁aか1");
    const uint16_t japanese = AttrAt(1, 0).Font;
    const uint16_t roman = AttrAt(1, 1).Font;
    // 0xFFFF is the unsigned form of -1, the number of an unset font slot.
    EXPECT_NE(japanese, 0xFFFF);
    EXPECT_NE(roman, 0xFFFF);
    EXPECT_NE(japanese, roman);
    EXPECT_EQ(AttrAt(1, 2).Font, japanese);  // kana takes the Japanese font
    EXPECT_EQ(AttrAt(1, 3).Font, japanese);  // the numeric slot names the Japanese font
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(AttrAt(1, i).CharColor, 0x00FF00u);
        EXPECT_NE(AttrAt(1, i).Flags & CTextAttrRecord::kNotBlank, 0u);
    }
}

TEST_F(DecorationRegistryTest, AMissingDecorationFontLeavesTheSlotsUnset) {
    SetDecorationValue(u"", u"JFont", plat::RegistryValue::String(u"標準"));
    CDecoCharFormat format{};
    // The format starts zeroed, so the -1 in all slots is written by the load and is not left over
    // from the start value.
    LoadDecorationCharFormat(*document->Model().GetFontTable(), format);
    for (const int16_t id : format.FontIds) EXPECT_EQ(id, -1);
}

// The text is "a", a 12-unit item, "b", a 5-unit end mark, "c" and the 4 damaged units. That puts
// b at 13 and c at 19. Formatted are 0, 13, 19 and the units 21 to 23; the damaged start unit at
// 20 is skipped alone, because its stored length runs past the text and cannot be used to jump.
TEST_F(DecorationRegistryTest, ReformattingSkipsInTextItemsAndEndMarks) {
    const std::u16string field = {0x1C, 0, 12, 0, 5, 6, 7, 8, 12, 0, 0, 0x1F};
    const std::u16string endMark = {0x1E, 5, 0, 1, 0x1F};
    // A damaged item: its start unit is passed over and the rest walked as plain units.
    const std::u16string damaged = {0x1C, 0, 0xFFF0, 0x7FFF};
    CTextStore& store = document->Store(static_cast<uint16_t>(Record(1).StoreId));
    test::Append(store, u"a" + field + u"b" + endMark + u"c" + damaged);
    CDecoCharFormat format{};
    format.Attrs = CTextAttrRecord::Blank();
    // The same font in all slots makes the result independent of the class of a unit, so the font
    // number alone tells whether a unit was formatted.
    std::fill(std::begin(format.FontIds), std::end(format.FontIds), int16_t{7});
    format.OneFont = 1;
    // The end passed in leaves out the closing unit of the store.
    ASSERT_TRUE(ReformatDecorationStore(store, store.GetCount() - 1, format));

    const auto formatted = [&](int32_t index) {
        CTextAttrRecord record{};
        EXPECT_TRUE(store.GetCharAttr(index, record));
        return record.Font == 7;
    };
    const int32_t b = 1 + static_cast<int32_t>(field.size());
    const int32_t c = b + 1 + static_cast<int32_t>(endMark.size());
    for (int32_t i = 0; i < store.GetCount() - 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(formatted(i), i == 0 || i == b || (i >= c && i != c + 1));
    }
}

TEST_F(DecorationRegistryTest, InsertedDecorationTextTakesTheFontOfEachClass) {
    CDecoCharFormat format{};
    format.Attrs = CTextAttrRecord::Blank();
    // Four different numbers, one for each class, let the font of a unit show which slot it was
    // taken from.
    format.FontIds[0] = 10;
    format.FontIds[1] = 11;
    format.FontIds[2] = 12;
    format.FontIds[3] = 13;
    struct Case {
        std::u16string text;
        int32_t position;
        int32_t inserted;
    };
    // The digit after 700 letters needs another font than they do, so the change of class must
    // still be found at the end of a long text.
    const std::u16string longText = std::u16string(700, u'a') + u"1";
    const Case cases[] = {
        {u"a1", 0, 2},
        {longText, 0, static_cast<int32_t>(longText.size())},
        {u"", 0, 0},
        {u"x", -1, 0},
        {u"x", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        CTextStore& store = document->Store(static_cast<uint16_t>(Record(1).StoreId));
        // The store is shared by all cases, so it is emptied before each one.
        SetText(Record(1).StoreId, u"");
        EXPECT_EQ(InsertDecoratedText(store, c.position, c.text, format), c.inserted);
        if (c.inserted == 0) {
            // An empty store still counts its closing unit.
            EXPECT_EQ(store.GetCount(), 1);
            continue;
        }
        EXPECT_EQ(TextOf(Record(1).StoreId), c.text);
        for (int32_t i = 0; i < c.inserted; ++i) {
            CTextAttrRecord record{};
            ASSERT_TRUE(store.GetCharAttr(i, record));
            const int16_t expected = format.FontIds[CharClassOf(c.text[static_cast<size_t>(i)], false)];
            ASSERT_EQ(record.Font, static_cast<uint16_t>(expected)) << i;
            ASSERT_NE(record.Flags & CTextAttrRecord::kNotBlank, 0u);
        }
    }
}

// Slot 0 takes kanji and also units outside the other classes, such as a tab or 0xFFFF. Kana,
// half-width katakana included, take 1, Latin letters 2 and digits 3. The flag moves "(" from slot
// 2 to slot 0 but leaves "é" and "7" where they are.
TEST(DecorationCharClassTest, UnitsPickTheirFontSlot) {
    struct Case {
        char16_t unit;
        bool bracketFlag;
        int32_t slot;
    };
    const Case cases[] = {
        {u'\t', false, 0}, {0xFFFF, false, 0}, {u'漢', false, 0}, {u'か', false, 1}, {u'カ', false, 1},
        {0xFF76, false, 1}, {u'A', false, 2},  {u'(', false, 2},  {u'(', true, 0},   {u'é', true, 2},
        {u'7', false, 3},   {u'7', true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_EQ(CharClassOf(c.unit, c.bracketFlag), c.slot);
    }
}

// Damaged decorations: the load of page decorations ends at the damaged area, and the areas
// before it keep what they got.
TEST_F(DecorationRegistryTest, DamagedDecorationsEndTheLoadWithoutHarm) {
    struct Case {
        const char* what;
        std::vector<uint8_t> info;
        std::optional<std::vector<uint8_t>> text;
    };
    const std::vector<uint8_t> abc = TextBytes(u"abc");
    // The text "abc" has 6 bytes, so lengths of 5, 8 and 4 all disagree with it. In the
    // end-of-text and too-long rows the length does match the text, which leaves the 0xFFFF unit
    // or the one unit above the limit as the sole reason to stop.
    const Case cases[] = {
        {"odd byte length", InfoBytes(5, 0, 0, 1, 0), abc},
        {"length past the text", InfoBytes(8, 0, 0, 1, 0), abc},
        {"length short of the text", InfoBytes(4, 0, 0, 1, 0), abc},
        {"huge length", InfoBytes(0xFFFFFFFE, 0, 0, 1, 0), abc},
        {"text absent", InfoBytes(6, 0, 0, 1, 0), std::nullopt},
        {"end-of-text unit inside", InfoBytes(4, 0, 0, 1, 0), TextBytes(u"a\xFFFF")},
        {"too long", InfoBytes(2 * (kMaxDecorationTextUnits + 1), 0, 0, 1, 0),
         std::vector<uint8_t>(2 * (kMaxDecorationTextUnits + 1), 0x41)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing in each round matters most for the row without a text: the HFText written by
        // the row before would otherwise still be found.
        ClearDecorations();
        SetCommonInfo(1, 0, 0);
        SetDecoration(1, u"ok");
        SetDecorationValue(kAreaKeys[1], u"HFInfo", plat::RegistryValue::Binary(c.info));
        if (c.text) SetDecorationValue(kAreaKeys[1], u"HFText", plat::RegistryValue::Binary(*c.text));
        SetDecoration(3, u"after");
        ASSERT_EQ(Sheet().Initialise(), 1);
        EXPECT_EQ(AreaText(1), u"ok");
        EXPECT_EQ(AreaText(2), u"");
        EXPECT_EQ(AreaText(3), u"");
    }
}

// Bad values are replaced one by one and do not end the load. A margin of -5000 leaves the
// record's own margin, alignment 7 becomes 255 while 2 is kept, and a first CommonInfo byte of
// 0x80 is stored as 1.
TEST_F(DecorationRegistryTest, BadFieldsOfADecorationAreBounded) {
    struct Case {
        const char* what;
        std::vector<uint8_t> common;
        int32_t margin;
        uint8_t alignment;
        int32_t wantMargin;
        uint8_t wantAlignment;
        uint8_t wantSeparate;
    };
    const int32_t defaultMargin = Record(1).Margin;
    const Case cases[] = {
        {"negative margin", {1, 0, 0}, -5000, 0, defaultMargin, 0, 1},
        {"alignment out of range", {1, 0, 0}, 10, 7, 10, 255, 1},
        {"unknown alignment", {1, 0, 0}, 10, 255, 10, 255, 1},
        {"separate switch of any non-zero byte", {0x80, 0, 0}, 10, 2, 10, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearDecorations();
        SetDecorationValue(u"", u"CommonInfo", plat::RegistryValue::Binary(c.common));
        // With a length of 0 no HFText is needed, and the margin and alignment are still taken
        // over.
        SetDecorationValue(kAreaKeys[0], u"HFInfo", plat::RegistryValue::Binary(InfoBytes(0, c.margin, -1, 1, c.alignment)));
        ASSERT_EQ(Sheet().Initialise(), 1);
        EXPECT_EQ(Record(1).Margin, c.wantMargin);
        EXPECT_EQ(Record(1).Format.AreaFlag44, c.wantAlignment);
        EXPECT_EQ(Record(1).Format.DecoFlag22, c.wantSeparate);
    }
}

TEST_F(DecorationRegistryTest, ACommonInfoOfAnotherSizeIsAbsent) {
    // Two bytes instead of three make the value count as absent, so the decoration of area 1 is
    // not loaded although it is well formed.
    SetDecorationValue(u"", u"CommonInfo", plat::RegistryValue::Binary({1, 1}));
    SetDecoration(1, u"x");
    ASSERT_EQ(Sheet().Initialise(), 1);
    EXPECT_EQ(AreaText(1), u"");
}

}  // namespace
}  // namespace vlk
