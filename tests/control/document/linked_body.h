#pragma once
// The body of a filed document for the tests of linked fields: text and fields inserted through
// the text store, the fields' results recomputed and the text read as it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "control/document/document_model.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/document/filed_document.h"

namespace vlk::document_test {

class LinkedBody {
public:
    explicit LinkedBody(FiledDocument& document)
        : model_(*GetDocumentModel(*document.GetControl())), fields_(Body(), &model_) {}

    CDocumentModel& Model() { return model_; }
    CTextFieldAccess& Fields() { return fields_; }

    void Text(std::u16string_view text) {
        ASSERT_EQ(Body()->InsertChars(End(), static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
    }
    // A field at the end whose data is {low, high} and whose shown text is `shown`.
    void Field(uint16_t kind, int16_t low, std::u16string_view shown = u"?", char16_t high = 0) {
        const std::array<char16_t, 2> data{static_cast<char16_t>(low), high};
        ASSERT_GT(fields_.InsertField(End(), kind, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams,
                                      0xFFFF, data.data(), 2, 0, CTextFieldAccess::kVisibleParam,
                                      static_cast<int32_t>(shown.size()), shown.data(), nullptr, nullptr),
                  0);
    }
    void Footnote() {
        CFootnoteManager& footnotes = *model_.GetFootnoteSettings(0);
        const int16_t id = footnotes.AllocLinkId();
        ASSERT_EQ(footnotes.CreateLink(id, 0, 0, 0), 1);
        Field(CFootnoteManager::kMarkKind, id);
    }
    int16_t Numbering(int16_t level) {
        CNumberingSettings& numbering = *model_.GetNumberingSettings(0);
        const int16_t id = numbering.AllocLinkId();
        EXPECT_EQ(numbering.CreateLink(level, -1, id), 1);
        Field(CNumberingSettings::kNumberingKind, id);
        return id;
    }
    void Reference(int16_t target) {
        CNumberingSettings& numbering = *model_.GetNumberingSettings(0);
        const int16_t id = numbering.AllocReferenceId();
        ASSERT_EQ(numbering.CreateReference(id, target), 1);
        Field(CNumberingSettings::kReferenceKind, id);
    }
    // A page-reference mark (kind 12) on the first page; its link id.
    int16_t PageMark() {
        CPageRefManager& pages = *model_.GetPageReferSettings(0);
        const int16_t id = pages.NewLinkId();
        EXPECT_GE(id, 0);
        EXPECT_GT(pages.AddLink(id, 0), 0);
        Field(CPageRefManager::kAnchorKind, id, u" ");
        return id;
    }
    // A page reference (kind 13) to the mark of the link id.
    void PageReference(int16_t id) { Field(CPageRefManager::kReferenceKind, id); }
    // The position of the nth (from 0) field of the kind; -1 when there is none.
    int32_t FieldOfKind(uint16_t kind, int32_t nth = 0) {
        int32_t pos = 0;
        for (; fields_.FindFieldOfKind(pos, -1, kind) != 0; ++pos) {
            if (nth-- == 0) return pos;
        }
        return -1;
    }
    // RemoveField on the nth field of the kind: the units deleted, 0 when its table kept it.
    int32_t RemoveFieldOfKind(uint16_t kind, int32_t nth = 0) {
        const int32_t pos = FieldOfKind(kind, nth);
        EXPECT_GE(pos, 0);
        return pos < 0 ? 0 : fields_.RemoveField(pos);
    }
    // Every field's result recomputed, then the text as it shows (results in place of fields).
    std::u16string Shown() {
        for (int32_t pos = 0; fields_.NextFieldAt(pos, -1) != 0; ++pos) {
            FieldResultReport report;
            report.page = 1;
            static_cast<void>(fields_.UpdateFieldResult(pos, report));
        }
        std::u16string shown;
        int32_t pos = 0;
        while (pos < End()) {
            if (fields_.IsFieldAt(pos)) {
                std::array<char16_t, 64> text{};
                const int32_t n = fields_.GetParamText(pos, 0, text.data(), 64, nullptr);
                shown.append(text.data(), static_cast<size_t>(std::max(n, 0)));
                pos = fields_.SkipFieldAndParams(pos);
                continue;
            }
            char16_t unit = 0;
            static_cast<void>(Body()->GetChars(pos, 1, &unit));
            shown.push_back(unit);
            ++pos;
        }
        return shown;
    }

private:
    CTextStore* Body() {
        CTextStore* body = nullptr;
        EXPECT_TRUE(model_.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
        return body;
    }
    int32_t End() { return Body()->GetCount() - 1; }

    CDocumentModel& model_;
    CTextFieldAccess fields_;
};

}  // namespace vlk::document_test
