#pragma once
// A document with an opened body context and helpers that write text, records and fields into
// its body store, for the tests of the character level.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

struct CharLevelDocument {
    CharLevelDocument() {
        EXPECT_EQ(model.Open(nullptr), 1);
        doc = &model.GetStyleSheet()->DocPageLayout();
        EXPECT_EQ(body.Open(), 1);
        store = body.GetTextStore();
    }

    void Insert(int32_t pos, const std::u16string& units) {
        const auto n = static_cast<int32_t>(units.size());
        ASSERT_EQ(store->InsertChars(pos, n, units.data()), n);
    }
    void SetRecord(int32_t pos, const CTextAttrRecord& record) { ASSERT_EQ(store->SetCharAttrs(pos, 1, &record), 1); }
    // The position of the first unit equal to unit, -1 when none.
    int32_t Find(char16_t unit) {
        for (int32_t i = 0; i < store->GetCount(); ++i) {
            if (store->GetChar(i) == unit) return i;
        }
        return -1;
    }
    // Wraps length units at pos in a field of the kind with one visible parameter; the field
    // item starts at pos.
    void Wrap(int32_t pos, int32_t length, uint16_t kind) {
        CTextFieldAccess* access = body.GetFieldAccess();
        ASSERT_NE(access, nullptr);
        ASSERT_GT(access->WrapTextInField(pos, length, kind, CTextFieldAccess::kHasParams | CTextFieldAccess::kShowsParamText,
                                          0, nullptr, 0, 0, CTextFieldAccess::kVisibleParam),
                  0);
    }
    // A text-layout style with every field unset.
    CTextLayoutStyle UnsetTextStyle() {
        CTextLayoutStyle style{};
        ResetTextLayoutStyle(style);
        return style;
    }
    void AddTextStyle(const CTextLayoutStyle& style, std::u16string_view name, uint16_t id) {
        ASSERT_EQ(model.GetStyleSheet()->AddTextStyle(style, name, nullptr, id), 0);
    }

    CDocumentModel model;
    const CDocPageLayout* doc = nullptr;
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
    CTextStore* store = nullptr;
};

class CharLevelTest : public ::testing::Test, public CharLevelDocument {};

}  // namespace vlk
