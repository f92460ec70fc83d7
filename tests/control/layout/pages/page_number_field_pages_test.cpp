// Page-number fields of the main text that follow the pagination: each shows the number of the
// page it is laid out on, again after an edit moves it to another page, without marking the
// document modified; a field whose result is not computed keeps its text, and a result never
// changes its length.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/document/document_model.h"
#include "control/fields/page_number_field.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

constexpr int32_t kFieldTextParagraphs = 200;
constexpr int32_t kPageNumberFieldParagraph = 120;

class PageNumberFieldPagesTest : public LineFlowFixture {
protected:
    static CDocumentModel& Model(FlowDocument& document) {
        return *static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    }
    // Paragraphs with a page-number field of the bare number at the start of one of them,
    // showing "?" until it is laid out.
    static void AddTextWithField(FlowDocument& document, uint32_t flags) {
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(kFieldTextParagraphs, 20)));
        CTextFieldAccess fields(document.body, &Model(document));
        const std::array<char16_t, CPageNumberField::kDataUnits> data{0, 0, CPageNumberField::kBareMode};
        const std::u16string shown = u"?";
        ASSERT_GT(fields.InsertField(kPageNumberFieldParagraph * 21, CPageNumberField::kFieldKind, flags, 0, data.data(),
                                     static_cast<int32_t>(data.size()), 0, CTextFieldAccess::kVisibleParam, 1,
                                     shown.data(), nullptr, nullptr),
                  0);
    }
    static int32_t FieldPosition(FlowDocument& document) {
        CTextFieldAccess fields(document.body, &Model(document));
        int32_t pos = 0;
        return fields.FindFieldOfKind(pos, -1, CPageNumberField::kFieldKind) != 0 ? pos : -1;
    }
    static std::u16string Shown(FlowDocument& document) {
        CTextFieldAccess fields(document.body, &Model(document));
        const int32_t pos = FieldPosition(document);
        if (pos < 0) return u"(none)";
        std::array<char16_t, 32> text{};
        const int32_t n = fields.GetParamText(pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
        return std::u16string(text.data(), static_cast<size_t>(std::max(n, 0)));
    }
    static int32_t FieldLine(FlowDocument& document) {
        const int32_t pos = FieldPosition(document);
        CALineTable& table = *document.MainTable();
        int32_t line = 0;
        while (line + 2 < table.LineCount() && table.GetLine(line + 1)->StartPos() <= pos) ++line;
        return line;
    }
    static int32_t FieldPage(FlowDocument& document) {
        return document.manager->FindPageOfLine(document.manager->GetMainArea(), FieldLine(document));
    }
    // The characters the field's line draws for the field's unit.
    static std::u16string Drawn(FlowDocument& document) {
        const int32_t pos = FieldPosition(document);
        CALineTable& table = *document.MainTable();
        if (table.LoadLine(FieldLine(document), 1, 0) != 1) return u"(not loaded)";
        std::u16string drawn;
        bool inUnit = false;
        for (int32_t n = 0; const CALineItem* item = table.ItemArray->GetItem(n); ++n) {
            if (item->Pos == pos) inUnit = true;
            if (!inUnit) continue;
            drawn += static_cast<char16_t>(item->Code);
            if ((item->Flags & item_flag::kInFieldUnit) == 0) break;
        }
        return drawn;
    }
    static std::u16string Number(int32_t page) {
        std::u16string digits;
        for (int32_t n = page + 1; n > 0; n /= 10) digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        return digits;
    }
};

TEST_F(PageNumberFieldPagesTest, TheFieldShowsItsPageAndFollowsItWhenItMoves) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    AddTextWithField(document, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t page = FieldPage(document);
    ASSERT_GE(page, 1) << "the field stands after the first page";
    EXPECT_EQ(Shown(document), Number(page));

    const std::u16string more = JapaneseParagraphs(60, 20);
    ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
              static_cast<int32_t>(more.size()));
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    document.control.ClearModified();
    const uint32_t stateBefore = document.control.GetDocumentStateFlags();
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(document.control.GetDocumentStateFlags(), stateBefore);
    EXPECT_FALSE(document.control.IsModified());
    const int32_t moved = FieldPage(document);
    ASSERT_GT(moved, page);
    EXPECT_EQ(Shown(document), Number(moved));
}

// The undo journal replays the text by position: a result never changes its length, and a
// number with another one is shown in its place.
// The field flows as its text, or is shown as a unit of its own width (the width of its text).
class PageNumberFieldShown : public PageNumberFieldPagesTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(PageNumberFieldShown, ANumberThatGainsADigitIsShownWithoutChangingTheResult) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    AddTextWithField(document, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams | GetParam());
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t page = FieldPage(document);
    ASSERT_LT(page, 9);
    std::u16string shown = Shown(document);
    ASSERT_EQ(shown, Number(page));
    const int32_t length = document.body->GetCount();

    const std::u16string more = JapaneseParagraphs(kFieldTextParagraphs, 20);
    int32_t inserted = 0;
    for (int32_t round = 0; round < 20 && FieldPage(document) < 9; ++round) {
        // The last number of one digit shown before the field moves to page 10 or later.
        shown = Shown(document);
        inserted += static_cast<int32_t>(more.size());
        ASSERT_EQ(document.body->InsertChars(0, static_cast<int32_t>(more.size()), more.data()),
                  static_cast<int32_t>(more.size()));
        ASSERT_EQ(document.manager->ResetLayout(0), 1);
        ASSERT_EQ(document.manager->LayoutAll(), 1);
    }
    const int32_t moved = FieldPage(document);
    ASSERT_GE(moved, 9);
    EXPECT_EQ(Shown(document), shown);
    EXPECT_EQ(document.body->GetCount(), length + inserted);
    EXPECT_EQ(Drawn(document), Number(moved));

    // Text taken out before the field brings it back to a page of one digit: written again.
    const int32_t back = static_cast<int32_t>(more.size()) * 2;
    ASSERT_EQ(document.body->DeleteChars(0, back), back);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t returned = FieldPage(document);
    ASSERT_LT(returned, 9);
    EXPECT_EQ(Shown(document), Number(returned));
    EXPECT_EQ(Drawn(document), Number(returned));
}

constexpr uint32_t kShownAsUnitOfItsWidth = 0x1 | 0x8;
INSTANTIATE_TEST_SUITE_P(AsTextOrUnit, PageNumberFieldShown, ::testing::Values(0u, kShownAsUnitOfItsWidth));

TEST_F(PageNumberFieldPagesTest, AFieldWithoutAComputedResultKeepsItsText) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    AddTextWithField(document, CTextFieldAccess::kHasParams);
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    EXPECT_EQ(Shown(document), u"?");
}

}  // namespace
}  // namespace vlk::testing
