// The fields of the header and footer texts bound again to their areas' character size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/convert/area_field_rebind.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::StyleSheetTest;

constexpr uint32_t kFieldFlags = CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams;

// A width is a number of half-width cells times half the character size, rounded down: 353 gives
// 176. A date takes 8 cells, a time 5, a page number 1, and document information one for each
// shown byte, so 12 bytes at size 400 make 2400. Results are capped at 0xFFFF: 100000 * 200 is far
// above it. Kinds without a rule, such as 21, answer -1.
TEST(AreaFieldWidthTest, WidthsByKind) {
    const struct {
        uint16_t kind;
        int32_t shownBytes;
        int32_t charSize;
        int32_t width;
    } cases[] = {
        {kDateFieldKind, 0, 353, 8 * 176},
        {kTimeFieldKind, 0, 353, 5 * 176},
        {kPageNumberFieldKind, 0, 353, 176},
        {kDocInfoFieldKind, 12, 400, 12 * 200},
        {kDocInfoFieldKind, 0, 400, 0},
        {kDocInfoFieldKind, 100000, 400, 0xFFFF},
        {kPageNumberFieldKind, 0, 0x7FFFFFFF, 0xFFFF},
        {21, 0, 353, -1},
        {0, 0, 353, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(AreaFieldWidth(c.kind, c.shownBytes, c.charSize), c.width);
    }
}

class DecorationFieldRebindTest : public StyleSheetTest {
protected:
    CTextStore& StoreOf(const CHeaderFooterRecord& record) {
        return document->Store(static_cast<uint16_t>(record.StoreId));
    }
    // Appends a field of the kind with width word 0 whose shown text is text.
    void AppendField(CTextStore& store, uint16_t kind, std::u16string_view text) {
        CTextFieldAccess access(&store, nullptr);
        // The count includes one closing unit, so the new field goes in just before it, behind the
        // text already there.
        const int32_t end = store.GetCount() - 1;
        ASSERT_GT(access.InsertField(end, kind, kFieldFlags, 0, nullptr, 0, 0, CTextFieldAccess::kVisibleParam,
                                     static_cast<int32_t>(text.size()), text.data(), nullptr, nullptr),
                  0);
    }
    // The width words of the store's fields in text order, nested ones included.
    std::vector<int32_t> FieldWidths(CTextStore& store) {
        CTextFieldAccess access(&store, nullptr);
        std::vector<int32_t> widths;
        // Stepping over the header alone, and not the whole field, lets the search enter the shown
        // text and find a field nested in it.
        for (int32_t pos = 0; access.NextFieldAt(pos, -1) == 1; pos = access.SkipFieldHeader(pos)) {
            widths.push_back(access.GetFieldWord(pos));
        }
        return widths;
    }
    void SetBodyCharSize(int32_t charSize) {
        // Reads the whole layout, changes one member and writes it back, so the other settings
        // stay as they were.
        CDocPageLayout layout{};
        ASSERT_EQ(Sheet().GetDocPageLayout(layout), 1);
        layout.Body.CharSize = charSize;
        ASSERT_EQ(Sheet().SetDocPageLayout(layout, 1), 1);
    }
    const CHeaderFooterRecord& DocRecord(int32_t area) {
        return Sheet().DocPageLayout().HeaderFooter[static_cast<size_t>(area)];
    }
};

TEST_F(DecorationFieldRebindTest, TopAndBottomFieldsTakeTheBodyCharacterSize) {
    SetBodyCharSize(400);
    const int32_t areas[] = {CHeaderFooterRecord::kOddTop, CHeaderFooterRecord::kEvenBottom,
                             CHeaderFooterRecord::kOddRight};
    for (const int32_t area : areas) {
        CTextStore& store = StoreOf(DocRecord(area));
        test::Append(store, u"p.");
        AppendField(store, kPageNumberFieldKind, u"1");
        AppendField(store, kDateFieldKind, u"2026/12/13");
        AppendField(store, kDocInfoFieldKind, u"ab表");
        AppendField(store, 21, u"");
    }
    // The request only sets a flag. The work is done by the next GetDecorationStoreId, which
    // clears the flag; asking for the odd top area also rebinds the even bottom one.
    Sheet().RequestDecorationFieldRebind();
    // Both values are taken after the fields were added, so the comparison at the end covers the
    // rebind alone: it must neither mark the document modified nor add an undo step.
    const bool modified = document->control.IsModified();
    const int32_t undoSteps = Journal().GetUndoCount();
    EXPECT_EQ(Sheet().GetDecorationStoreId(0, CHeaderFooterRecord::kOddTop), DocRecord(1).StoreId);
    EXPECT_EQ(Sheet().GetStateFlags() & CLayoutStyleSheet::kRebindDecorationFields, 0u);

    // At size 400 a cell is 200 wide. "ab表" counts as 4 bytes, two for the kanji, which gives 800.
    // Kind 21 has no width rule, so its word stays at 0.
    const std::vector<int32_t> rebound = {200, 8 * 200, 4 * 200, 0};
    EXPECT_EQ(FieldWidths(StoreOf(DocRecord(CHeaderFooterRecord::kOddTop))), rebound);
    EXPECT_EQ(FieldWidths(StoreOf(DocRecord(CHeaderFooterRecord::kEvenBottom))), rebound);
    // Side areas keep their fields as they are.
    EXPECT_EQ(FieldWidths(StoreOf(DocRecord(CHeaderFooterRecord::kOddRight))), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(document->control.IsModified(), modified);
    EXPECT_EQ(Journal().GetUndoCount(), undoSteps);
}

// A lookup without a pending request changes nothing, which is why the page number added later
// still has width 0 after the second lookup. The third lookup follows a new request and recomputes
// both fields from the new size: 500 / 2 = 250 for each cell.
TEST_F(DecorationFieldRebindTest, RebindFollowsATextChange) {
    SetBodyCharSize(300);
    CTextStore& store = StoreOf(DocRecord(CHeaderFooterRecord::kOddBottom));
    AppendField(store, kTimeFieldKind, u"12:00");
    Sheet().RequestDecorationFieldRebind();
    static_cast<void>(Sheet().GetDecorationStoreId(0, CHeaderFooterRecord::kOddBottom));
    EXPECT_EQ(FieldWidths(store), (std::vector<int32_t>{5 * 150}));

    // A field added later keeps its width until the next rebind asked for.
    AppendField(store, kPageNumberFieldKind, u"3");
    static_cast<void>(Sheet().GetDecorationStoreId(0, CHeaderFooterRecord::kOddBottom));
    EXPECT_EQ(FieldWidths(store), (std::vector<int32_t>{5 * 150, 0}));
    SetBodyCharSize(500);
    Sheet().RequestDecorationFieldRebind();
    static_cast<void>(Sheet().GetDecorationStoreId(0, CHeaderFooterRecord::kOddBottom));
    EXPECT_EQ(FieldWidths(store), (std::vector<int32_t>{5 * 250, 250}));
}

TEST_F(DecorationFieldRebindTest, PageStylesUseTheirOwnOrTheDocumentCharacterSize) {
    SetBodyCharSize(400);
    CPageLayoutStyle own = style_test::PageStyle(Stores(), 1000);
    own.Body.CharSize = 600;
    CPageLayoutStyle inherited = style_test::PageStyle(Stores(), 1000);
    // This value makes the style use the document's character size: the expected width is 400 / 2
    // = 200. Taken literally it would end at the 0xFFFF cap.
    inherited.Body.CharSize = 0x7FFFFFFF;
    uint16_t ownId = 0;
    uint16_t inheritedId = 0;
    // Here 0 is the answer for success, unlike the layout calls above, which answer 1.
    ASSERT_EQ(Sheet().AddPageStyle(own, u"own", &ownId, CLayoutStyleSheet::kAnyStyleId), 0);
    ASSERT_EQ(Sheet().AddPageStyle(inherited, u"inherited", &inheritedId, CLayoutStyleSheet::kAnyStyleId), 0);
    // The store number is read from the sheet's record after the style was added, since that is
    // the record whose texts are rebound.
    const int16_t ownStore = Sheet().FindPageStyleRecord(ownId)->HeaderFooter[CHeaderFooterRecord::kEvenTop].StoreId;
    const int16_t inheritedStore =
        Sheet().FindPageStyleRecord(inheritedId)->HeaderFooter[CHeaderFooterRecord::kEvenTop].StoreId;
    AppendField(document->Store(static_cast<uint16_t>(ownStore)), kPageNumberFieldKind, u"1");
    AppendField(document->Store(static_cast<uint16_t>(inheritedStore)), kPageNumberFieldKind, u"1");

    Sheet().RequestDecorationFieldRebind();
    // One lookup for the first style serves the second as well: both stores are checked without a
    // lookup of their own.
    static_cast<void>(Sheet().GetDecorationStoreId(ownId, CHeaderFooterRecord::kEvenTop));
    EXPECT_EQ(FieldWidths(document->Store(static_cast<uint16_t>(ownStore))), (std::vector<int32_t>{300}));
    EXPECT_EQ(FieldWidths(document->Store(static_cast<uint16_t>(inheritedStore))), (std::vector<int32_t>{200}));
}

TEST_F(DecorationFieldRebindTest, NestedFieldsAndDamagedItems) {
    CTextStore& store = StoreOf(DocRecord(CHeaderFooterRecord::kOddTop));
    AppendField(store, kPageNumberFieldKind, u"7");
    CTextFieldAccess access(&store, nullptr);
    // Wrap the page-number field into a document-information field's shown text.
    ASSERT_GT(access.WrapTextInField(0, store.GetCount() - 1, kDocInfoFieldKind, kFieldFlags, 0, nullptr, 0, 0,
                                     CTextFieldAccess::kVisibleParam),
              0);
    // A lone item start with a length past the text follows.
    test::Append(store, std::u16string{0x1C, 0, 0x7FFF, 0x7FFF, u'x'});
    ASSERT_EQ(RebindAreaFields(store, nullptr, 100), 1);
    // The outer field's shown text contains the whole inner field, but only the visible "7"
    // counts, so one byte times 50 gives 50 for both. The lone item start is not taken for a field
    // and does not stop the rebind.
    EXPECT_EQ(FieldWidths(store), (std::vector<int32_t>{50, 50}));
    // A character size of 0 is refused with 0.
    EXPECT_EQ(RebindAreaFields(store, nullptr, 0), 0);
}

}  // namespace
}  // namespace vlk
