// The texts of the page-decoration areas and the page-number display rebuilt from the
// page-number template.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/fields/page_number_field.h"
#include "control/styles/header_footer_text.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::StyleSheetTest;

// Bits 30 and 31 of the document state flags. The tests check these two across calls that set or
// show decoration texts; other bits are compared only where the text is equal.
constexpr uint32_t kKeptBits = 0xC0000000;

// Adds helpers that look at decoration stores from three sides: the sheet's area records, the
// store that shows the page number, and the field inside that store. The sheet, the stores and the
// document come from the base fixture.
class HeaderFooterTextTest : public StyleSheetTest {
protected:
    // The area is used as an index without a range check, so callers must pass a valid one. The
    // result refers to the sheet's own record; a test that needs a changed record copies it first.
    const CHeaderFooterRecord& Record(int32_t area) {
        return Sheet().DocPageLayout().HeaderFooter[static_cast<size_t>(area)];
    }
    int16_t DisplayId() { return Sheet().DocPageLayout().PageNumberStoreId; }
    // The store of an area's page display; null when the id names none.
    CTextStore* DisplayStore(int32_t id) {
        // The range is checked before the cast, because the cast would turn a bad id into a
        // good-looking one: -1 would become 0xFFFF and 0x10000 would become 0.
        CTextStore* store = nullptr;
        return id >= 0 && id <= 0xFFFF && Stores().FindStore(static_cast<uint16_t>(id), store) ? store : nullptr;
    }
    // The result text of the page-number field at the start of the display store; empty when
    // there is no such field.
    std::u16string DisplayText() {
        // The field is read instead of the plain store text, since the number shown is the field's
        // result and the store also holds the field itself.
        CTextFieldAccess access(&document->Store(static_cast<uint16_t>(DisplayId())), nullptr);
        FieldHeader header;
        // Position 0 must hold a field of the page-number kind. Plain text there, such as a test
        // writes with SetText, gives an empty string, which is also what a field with an empty
        // result gives.
        if (access.ReadFieldHeader(0, header) <= 0 || header.kind != CPageNumberField::kFieldKind) return {};
        std::array<char16_t, 256> buffer{};
        const int32_t n = access.GetParamText(0, 0, buffer.data(), static_cast<int32_t>(buffer.size()), nullptr);
        return n > 0 ? std::u16string(buffer.data(), static_cast<size_t>(n)) : std::u16string();
    }
    // Reads the whole layout, changes one member and writes it back, so the other layout settings
    // survive. A failed ASSERT leaves only this helper, not the test that called it.
    void SetStartNumber(int32_t number) {
        CDocPageLayout layout{};
        ASSERT_EQ(Sheet().GetDocPageLayout(layout), 1);
        layout.StartPageNumber = number;
        ASSERT_EQ(Sheet().SetDocPageLayout(layout, 1), 1);
    }
};

// The second case keeps the template of the first and changes only the start number from 1 to 12,
// so the new number by itself has to reach the display.
TEST_F(HeaderFooterTextTest, DisplayIsRebuiltFromTheTemplate) {
    struct Case {
        std::u16string_view pageTemplate;
        int32_t startNumber;
        std::u16string_view display;
    };
    // Each question mark is replaced by the number, so "?/?" with 3 gives "3/3", and a template
    // without one is shown as it stands. A number below 1 gives a single space, whatever surrounds
    // the question mark, while an empty template gives an empty display.
    const Case cases[] = {
        {u"- ? -", 1, u"- 1 -"},
        {u"- ? -", 12, u"- 12 -"},
        {u"?/?", 3, u"3/3"},
        {u"p.", 5, u"p."},
        {u"- ? -", 0, u" "},
        {u"- ? -", -4, u" "},
        {u"", 7, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.pageTemplate).size());
        SetStartNumber(c.startNumber);
        const std::u16string pageTemplate(c.pageTemplate);
        // The result is the length of the text in UTF-16 units, so the empty template returns 0
        // although the call did its work.
        EXPECT_EQ(SetDecorationText(Sheet(), Record(0), pageTemplate), static_cast<int32_t>(pageTemplate.size()));
        EXPECT_EQ(TextOf(Record(0).StoreId), pageTemplate);
        EXPECT_EQ(DisplayText(), c.display);
    }
}

// At the left or right the template is left out altogether: 12 becomes its digits one by one
// followed by the page sign, not the spoken form with a sign for ten. Top and bottom keep the
// template.
TEST_F(HeaderFooterTextTest, SideAreaDisplaysKanjiDigits) {
    const struct {
        uint8_t position;
        std::u16string_view display;
    } cases[] = {
        {CHeaderFooterRecord::kTop, u"- 12 -"},
        {CHeaderFooterRecord::kBottom, u"- 12 -"},
        {CHeaderFooterRecord::kLeft, u"一二頁"},
        {CHeaderFooterRecord::kRight, u"一二頁"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        CDocPageLayout layout{};
        ASSERT_EQ(Sheet().GetDocPageLayout(layout), 1);
        layout.StartPageNumber = 12;
        // The position that decides between template and kanji digits is that of the page-number
        // area, so it is set there before the text is written.
        layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].Position = c.position;
        ASSERT_EQ(Sheet().SetDocPageLayout(layout, 1), 1);
        ASSERT_EQ(SetDecorationText(Sheet(), Record(0), u"- ? -"), 5);
        EXPECT_EQ(DisplayText(), c.display);
    }
}

// The number shown is the page index added to the print's own first number if there is one, else
// to the start number. Start 7 at index 4 gives 11; with a first number of 20, index 2 gives 22
// and the 7 plays no part.
TEST_F(HeaderFooterTextTest, EachPageShowsItsOwnNumber) {
    struct Case {
        uint8_t position;
        int32_t startNumber;
        int32_t page;
        std::optional<int32_t> firstNumber;  // a print's own first page number
        std::u16string_view display;
    };
    // A first number of -1 reaches 0 at index 1, which shows a single space, and 1 at index 2,
    // which shows again. 0x7FFFFFFF plus 1 must give 2147483648, so the sum needs more than 32
    // signed bits.
    const Case cases[] = {
        {CHeaderFooterRecord::kBottom, 1, 0, std::nullopt, u"- 1 -"},
        {CHeaderFooterRecord::kBottom, 1, 2, std::nullopt, u"- 3 -"},
        {CHeaderFooterRecord::kBottom, 7, 4, std::nullopt, u"- 11 -"},
        {CHeaderFooterRecord::kBottom, 7, 0, 20, u"- 20 -"},
        {CHeaderFooterRecord::kBottom, 7, 2, 20, u"- 22 -"},
        {CHeaderFooterRecord::kTop, 1, 1, -1, u" "},
        {CHeaderFooterRecord::kTop, 1, 2, -1, u"- 1 -"},
        {CHeaderFooterRecord::kTop, 0x7FFFFFFF, 1, std::nullopt, u"- 2147483648 -"},
        // A page-number area at a side of a vertical page writes kanji digits.
        {CHeaderFooterRecord::kRight, 1, 9, std::nullopt, u"一〇頁"},
        {CHeaderFooterRecord::kLeft, 3, 1000, 1, u"一,〇〇一頁"},
    };
    CVireonControl& control = *Sheet().GetControl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        CDocPageLayout layout{};
        ASSERT_EQ(Sheet().GetDocPageLayout(layout), 1);
        layout.StartPageNumber = c.startNumber;
        layout.HeaderFooter[CHeaderFooterRecord::kPageNumberArea].Position = c.position;
        ASSERT_EQ(Sheet().SetDocPageLayout(layout, 1), 1);
        ASSERT_EQ(SetDecorationText(Sheet(), Record(0), u"- ? -"), 5);
        // The flags, the modified mark and the undo count are taken as a baseline only after the
        // layout and template are set, so that any difference found below comes from
        // ShowPageNumberOf.
        control.SetDocumentStateFlags(0);
        control.ClearModified();
        const int32_t steps = Journal().GetUndoCount();
        ASSERT_TRUE(Sheet().ShowPageNumberOf(c.page, c.firstNumber));
        EXPECT_EQ(DisplayText(), c.display);
        // Showing a page's number is no change of the document.
        EXPECT_EQ(control.GetDocumentStateFlags() & kKeptBits, 0u);
        EXPECT_FALSE(control.IsModified());
        EXPECT_EQ(Journal().GetUndoCount(), steps);
        EXPECT_EQ(TextOf(Record(0).StoreId), u"- ? -");
    }
}

// Page-number fields that a decoration text holds show the page drawn in the area's page
// display, each in the mode its third data unit names (the template, the bare number, or on a
// side area kanji digits), in the attributes of their old result; the display keeps everything
// else, and neither the area's own text nor the document changes.
TEST_F(HeaderFooterTextTest, PageDisplayOfAnAreaShowsThePageDrawn) {
    // The data units go into the field as its parameter data. An empty list stands for a field
    // without data, which is expected to show the template as mode 0 does.
    struct Field {
        std::vector<char16_t> data;
        std::u16string_view shown;  // on the page at index 2 from 7
    };
    struct Case {
        int32_t area;
        uint8_t position;
        std::vector<Field> fields;
    };
    // Index 2 from start number 7 gives 9. Mode 2 depends on the position: at the bottom it falls
    // back to the template, "- 9 -", and at the left it writes the kanji digit with the page sign.
    // Mode 1 gives the bare 9 in both.
    const Case cases[] = {
        {CHeaderFooterRecord::kOddBottom,
         CHeaderFooterRecord::kBottom,
         {{{0, 0, 0}, u"- 9 -"}, {{0, 0, 1}, u"9"}, {{}, u"- 9 -"}, {{0, 0, 2}, u"- 9 -"}}},
        {CHeaderFooterRecord::kOddLeft, CHeaderFooterRecord::kLeft, {{{0, 0, 2}, u"九頁"}, {{0, 0, 1}, u"9"}}},
    };
    CVireonControl& control = *Sheet().GetControl();
    // The results of the page-number fields of a store, in order.
    const auto shownResults = [](CTextStore& store) {
        CTextFieldAccess access(&store, nullptr);
        std::vector<std::u16string> shown;
        // The search moves pos to the field it finds, which matters because ordinary text stands
        // before the first one. Skipping the field together with its parameters then lets the next
        // search start behind it and not find it again.
        for (int32_t pos = 0; access.FindFieldOfKind(pos, -1, CPageNumberField::kFieldKind) != 0;
             pos = access.SkipFieldAndParams(pos)) {
            std::array<char16_t, 64> text{};
            const int32_t n = access.GetParamText(pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
            // A negative count is raised to 0 before the cast, which would otherwise make it a
            // huge length. Such a field still adds an empty entry, so the number of results
            // matches the number of fields.
            shown.emplace_back(text.data(), static_cast<size_t>(std::max(n, 0)));
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        CDocPageLayout layout{};
        ASSERT_EQ(Sheet().GetDocPageLayout(layout), 1);
        layout.StartPageNumber = 7;
        layout.HeaderFooter[static_cast<size_t>(c.area)].Position = c.position;
        ASSERT_EQ(Sheet().SetDocPageLayout(layout, 1), 1);
        ASSERT_EQ(SetDecorationText(Sheet(), Record(0), u"- ? -"), 5);
        ASSERT_EQ(SetDecorationText(Sheet(), Record(c.area), u"ab"), 2);
        const int16_t areaId = Record(c.area).StoreId;
        CTextStore& store = document->Store(static_cast<uint16_t>(areaId));
        CTextFieldAccess access(&store, nullptr);
        for (const Field& field : c.fields) {
            // The old result "0" differs from every expected text, so a field that was not brought
            // up to date shows up in the comparison.
            const std::u16string old = u"0";
            // Inserting before the last unit of the store puts each new field behind the earlier
            // ones, so the fields stand in the order of c.fields and the results can be compared
            // as lists.
            ASSERT_GT(access.InsertField(store.GetCount() - 1, CPageNumberField::kFieldKind,
                                         CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0,
                                         field.data.empty() ? nullptr : field.data.data(),
                                         static_cast<int32_t>(field.data.size()), 0, CTextFieldAccess::kVisibleParam,
                                         1, old.data(), nullptr, nullptr),
                      0);
        }
        // Taken after the fields are in, so it includes their old results. Comparing against it
        // later shows that the new numbers went to the display and not to the area's own store.
        const std::u16string stored = TextOf(areaId);
        control.SetDocumentStateFlags(0);
        control.ClearModified();
        const int32_t steps = Journal().GetUndoCount();
        const int32_t display = Sheet().MakeAreaPageDisplay(0, c.area, 2, std::nullopt);
        ASSERT_NE(display, CLayoutStyleSheet::kNoStore);
        // The display is reached only by passing its id as the last argument. Without it the same
        // lookup still returns the area's own store.
        EXPECT_EQ(Sheet().GetDecorationStoreId(0, c.area, display), display);
        EXPECT_EQ(Sheet().GetDecorationStoreId(0, c.area), areaId);
        std::vector<std::u16string> expected;
        for (const Field& field : c.fields) expected.emplace_back(field.shown);
        CTextStore* shown = DisplayStore(display);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shownResults(*shown), expected);
        EXPECT_EQ(TextOf(areaId), stored);
        EXPECT_EQ(control.GetDocumentStateFlags() & kKeptBits, 0u);
        EXPECT_FALSE(control.IsModified());
        EXPECT_EQ(Journal().GetUndoCount(), steps);
        // Another page's display takes the place of the first, which no longer names a store.
        const int32_t next = Sheet().MakeAreaPageDisplay(0, c.area, 0, 20);
        ASSERT_NE(next, CLayoutStyleSheet::kNoStore);
        // The new display may get the same id as the old one. The old id can be required to name
        // no store only when the two differ.
        if (next != display) { EXPECT_EQ(DisplayStore(display), nullptr); }
        shown = DisplayStore(next);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shownResults(*shown).front(), c.fields.front().shown);
        // After the release a lookup that still passes the old id gets kNoStore and does not fall
        // back to the area's own store, so a caller must not hold on to the id.
        Sheet().ReleaseAreaPageDisplay(c.area);
        EXPECT_EQ(DisplayStore(next), nullptr);
        EXPECT_EQ(Sheet().GetDecorationStoreId(0, c.area, next), CLayoutStyleSheet::kNoStore);
        EXPECT_EQ(TextOf(areaId), stored);
        EXPECT_EQ(Journal().GetUndoCount(), steps);
    }
    // A text without page-number fields, and the page-number area itself, get no display.
    ASSERT_EQ(SetDecorationText(Sheet(), Record(CHeaderFooterRecord::kOddTop), u"ab"), 2);
    // The last index, kAreaCount, names no area and must be answered with kNoStore like the other
    // two.
    for (const int32_t area :
         {CHeaderFooterRecord::kOddTop, CHeaderFooterRecord::kPageNumberArea, CHeaderFooterRecord::kAreaCount}) {
        EXPECT_EQ(Sheet().MakeAreaPageDisplay(0, area, 0, std::nullopt), CLayoutStyleSheet::kNoStore) << area;
    }
}

// The result is the length of the text given, also when the store already holds that text. Null
// and empty text both return 0, but null leaves the old text while empty clears it, so the result
// alone does not tell them apart.
TEST_F(HeaderFooterTextTest, SetTextResults) {
    struct Case {
        std::u16string_view before;
        std::optional<std::u16string_view> text;
        int32_t result;
        std::u16string_view after;
    };
    const std::u16string longText(300, u'x');
    std::u16string longTextEndChanged = longText;
    // Only the unit at index 299 differs, so a comparison that looked at just the first part of
    // the two texts would take them for equal and skip the write.
    longTextEndChanged.back() = u'y';
    const Case cases[] = {
        {u"abc", u"xyz1", 4, u"xyz1"},
        {u"abc", u"abc", 3, u"abc"},
        {u"abc", std::nullopt, 0, u"abc"},
        {u"abc", u"", 0, u""},
        {u"", u"", 0, u""},
        {u"", u"new", 3, u"new"},
        // Equal lengths above any short buffer: a change at the end is still written.
        {longText, longTextEndChanged, 300, longTextEndChanged},
        {longText, longText, 300, longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Written straight into the store, so the starting text does not depend on the function
        // under test.
        SetText(Record(1).StoreId, std::u16string(c.before));
        EXPECT_EQ(SetDecorationText(Sheet(), Record(1), c.text), c.result);
        EXPECT_EQ(TextOf(Record(1).StoreId), c.after);
    }
}

// Setting the text an area already holds returns its length, 3 for "top", and does nothing else.
// The marker put into the display store and the exact flag value would show a rebuild or a change
// of state.
TEST_F(HeaderFooterTextTest, EqualTextLeavesStoresAndStateAlone) {
    ASSERT_EQ(SetDecorationText(Sheet(), Record(0), u"- ? -"), 5);
    ASSERT_EQ(SetDecorationText(Sheet(), Record(2), u"top"), 3);
    const std::u16string display = TextOf(DisplayId());
    // The display is not rebuilt: a changed display store stays as it is.
    SetText(DisplayId(), u"kept");
    CVireonControl& control = *Sheet().GetControl();
    control.SetDocumentStateFlags(0x12);
    EXPECT_EQ(SetDecorationText(Sheet(), Record(2), u"top"), 3);
    EXPECT_EQ(TextOf(DisplayId()), u"kept");
    EXPECT_EQ(control.GetDocumentStateFlags(), 0x12u);
    // Guards the marker: had the real display been "kept" as well, the check above could not tell
    // a rebuilt display from an untouched one.
    EXPECT_NE(display, u"kept");
}

TEST_F(HeaderFooterTextTest, StateBitsThirtyAndThirtyOneAreKept) {
    CVireonControl& control = *Sheet().GetControl();
    // The four combinations of the two bits show both directions: a clear bit must not become set
    // and a set bit must not become clear. The low bits in 0x5 are there only as company and are
    // not checked.
    for (const uint32_t bits : {0u, 0x40000000u, 0x80000000u, kKeptBits}) {
        SCOPED_TRACE(bits);
        control.SetDocumentStateFlags(bits | 0x5);
        static_cast<void>(SetDecorationText(Sheet(), Record(3), u"text ?"));  // only the state bits matter here
        EXPECT_EQ(control.GetDocumentStateFlags() & kKeptBits, bits);
        // Null text takes a different path, rebuilding the display without writing a text, so the
        // bits are checked again after it.
        static_cast<void>(SetDecorationText(Sheet(), Record(3), std::nullopt));  // only the state bits matter here
        EXPECT_EQ(control.GetDocumentStateFlags() & kKeptBits, bits);
    }
}

// The record passed is not the one that holds the template, yet the display is rebuilt from record
// 0: "[?]" becomes "[1]", and the template itself stays.
TEST_F(HeaderFooterTextTest, NullTextOnlyRebuildsTheDisplay) {
    ASSERT_EQ(SetDecorationText(Sheet(), Record(0), u"[?]"), 3);
    // Plain text takes the place of the field, so DisplayText would return an empty string if the
    // call did not put a new field there.
    SetText(DisplayId(), u"stale");
    EXPECT_EQ(SetDecorationText(Sheet(), Record(5), std::nullopt), 0);
    EXPECT_EQ(DisplayText(), u"[1]");
    EXPECT_EQ(TextOf(Record(0).StoreId), u"[?]");
}

TEST_F(HeaderFooterTextTest, MissingStores) {
    // Works on a copy, so the sheet's own record keeps its store id.
    CHeaderFooterRecord noStore = Record(1);
    noStore.StoreId = CHeaderFooterRecord::kNoStore;
    EXPECT_EQ(SetDecorationText(Sheet(), noStore, u"abc"), 0);
    // A missing store has length -1, which no real text can have, while setting or reading a text
    // through such a record gives 0.
    EXPECT_EQ(GetDecorationTextLength(Stores(), noStore), -1);
    std::array<char16_t, 8> buffer{};
    EXPECT_EQ(GetDecorationText(Stores(), noStore, buffer), 0);
    // An id other than kNoStore that names no store here. It has to pass through the store lookup
    // and fail there, with the same result.
    noStore.StoreId = 0x7FFF;
    EXPECT_EQ(GetDecorationTextLength(Stores(), noStore), -1);
}

TEST_F(HeaderFooterTextTest, ReadText) {
    ASSERT_EQ(SetDecorationText(Sheet(), Record(4), u"abcd"), 4);
    EXPECT_EQ(GetDecorationTextLength(Stores(), Record(4)), 4);
    struct Case {
        size_t capacity;
        int32_t copied;
    };
    // The count copied is one above the text length, 5 for "abcd", and more room does not raise
    // it. A buffer of 4 could take the letters but not the extra unit, so nothing is copied and
    // the result is 0.
    for (const Case c : {Case{5, 5}, Case{9, 5}, Case{4, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.capacity);
        std::u16string buffer(c.capacity, u'\0');
        EXPECT_EQ(GetDecorationText(Stores(), Record(4), buffer), c.copied);
        if (c.copied > 0) { EXPECT_EQ(buffer.substr(0, 4), u"abcd"); }
    }
}

// Compares addresses, not contents: the template store must be the very store that record 0 names,
// so a change through either is seen by both.
TEST_F(HeaderFooterTextTest, TemplateStoreIsRecordZeroStore) {
    CTextStore* store = GetPageNumberTemplateStore(Sheet());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store, &document->Store(static_cast<uint16_t>(Record(0).StoreId)));
}

TEST_F(HeaderFooterTextTest, FirstPageNumberAreaLookupMakesTheTemplate) {
    struct Case {
        std::optional<std::u16string_view> setting;
        std::u16string_view pageTemplate;
        std::u16string_view display;
    };
    // The loop does not remove a setting once written, so the case without one comes first. An
    // empty setting counts as a template of its own and is not replaced by the default "- ? -".
    const Case cases[] = {
        {std::nullopt, u"- ? -", u"- 1 -"},
        {u"(?)", u"(?)", u"(1)"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageTemplate.size());
        if (c.setting.has_value()) {
            // Written before Reopen, so the setting is in place both while the document opens and
            // when the first lookup runs.
            SetProfileValue(u"System\\Document", u"PgDeco", plat::RegistryValue::String(std::u16string(*c.setting)));
        }
        Reopen();
        // Drop whatever the template store holds so that the lookup alone makes the template.
        SetText(Record(0).StoreId, u"");
        ASSERT_NE(Sheet().GetStateFlags() & CLayoutStyleSheet::kInitialised, 0u);
        EXPECT_EQ(Sheet().GetDecorationStoreId(0, CHeaderFooterRecord::kPageNumberArea), DisplayId());
        EXPECT_EQ(TextOf(Record(0).StoreId), c.pageTemplate);
        EXPECT_EQ(DisplayText(), c.display);
        // Later lookups return the display store at once.
        SetText(Record(0).StoreId, u"changed");
        EXPECT_EQ(Sheet().GetDecorationStoreId(0xFFFF, CHeaderFooterRecord::kPageNumberArea), DisplayId());
        EXPECT_EQ(TextOf(Record(0).StoreId), u"changed");
    }
}

TEST(PageNumberFieldTest, FormatPageNumber) {
    constexpr int32_t kTemplate = CPageNumberField::kTemplateMode;
    constexpr int32_t kBare = CPageNumberField::kBareMode;
    constexpr int32_t kDisplay = CPageNumberField::kDisplayMode;
    constexpr int32_t kMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the plain literal
    // would have a wider type before the minus is applied.
    constexpr int32_t kMin = -2147483647 - 1;
    struct Case {
        std::u16string_view pageTemplate;
        int32_t startNumber;
        int32_t offset;
        int32_t mode;
        bool vertical;
        std::u16string_view text;
    };
    // The number is start plus offset, summed beyond 32 bits: kMax twice gives 4294967294.
    // Vertical matters only in display mode, where the template is ignored and the kanji digits
    // are grouped by threes with commas, so 1234 has one comma. Bare mode ignores the template
    // too, so an empty one still gives "3".
    const Case cases[] = {
        {u"- ? -", 1, 0, kTemplate, false, u"- 1 -"},
        {u"- ? -", 1, 9, kTemplate, false, u"- 10 -"},
        {u"- ? -", 1, 9, kBare, false, u"10"},
        {u"??", kMax, 1, kTemplate, false, u"21474836482147483648"},
        {u"- ? -", 1, -1, kTemplate, false, u" "},
        {u"- ? -", kMin, kMin, kTemplate, false, u" "},
        {u"頁?", 3, 0, kTemplate, false, u"頁3"},
        {u"page", 3, 0, kTemplate, false, u"page"},
        {u"", 3, 0, kTemplate, false, u""},
        {u"", 3, 0, kBare, false, u"3"},
        // An unknown mode writes the template.
        {u"<?>", 3, 0, 7, true, u"<3>"},
        // The display mode writes the template unless the area writes vertically.
        {u"- ? -", 1, 11, kDisplay, false, u"- 12 -"},
        {u"- ? -", 1, 11, kDisplay, true, u"一二頁"},
        {u"", 10, 0, kDisplay, true, u"一〇頁"},
        {u"- ? -", 1234, 0, kDisplay, true, u"一,二三四頁"},
        {u"- ? -", 999999, 1, kDisplay, true, u"一,〇〇〇,〇〇〇頁"},
        {u"- ? -", kMax, kMax, kDisplay, true, u"四,二九四,九六七,二九四頁"},
        {u"- ? -", 0, 0, kDisplay, true, u" "},
        {u"- ? -", 1, 11, kTemplate, true, u"- 12 -"},
        {u"- ? -", 1, 11, kBare, true, u"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startNumber << " + " << c.offset << ", mode " << c.mode);
        const CPageNumberField field(nullptr, c.pageTemplate, c.startNumber, c.vertical);
        EXPECT_EQ(field.GetKind(), CPageNumberField::kFieldKind);
        std::u16string text;
        // A number below 1 is not a failure: the call returns true and the text is a single space.
        ASSERT_TRUE(field.FormatPageNumber(c.offset, text, c.mode));
        EXPECT_EQ(text, c.text);
    }
}

TEST(PageNumberFieldTest, LongTemplateIsCut) {
    // With start number 1 each question mark becomes one digit, so the length of the output equals
    // the number of template units kept. The 50 units beyond the limit must be missing from it.
    const std::u16string pageTemplate(CPageNumberField::kMaxTemplateUnits + 50, u'?');
    const CPageNumberField field(nullptr, pageTemplate, 1, false);
    std::u16string text;
    ASSERT_TRUE(field.FormatPageNumber(0, text, CPageNumberField::kTemplateMode));
    EXPECT_EQ(text.size(), CPageNumberField::kMaxTemplateUnits);
}

}  // namespace
}  // namespace vlk
