#pragma once
// A document with a body text into which the tests write linked fields (footnote marks and
// numbers, numbering fields and references) and whose results they refresh and read back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/textstore/field_link_tables.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk::link_test {

class LinkFieldDocument {
public:
    LinkFieldDocument() : fields(&document.Body(), &document.Model()) {}

    // Appends plain text to the body.
    void Text(const std::u16string& text) {
        CTextStore& body = document.Body();
        ASSERT_EQ(body.InsertChars(End(), static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    }
    // Appends a linked field of the kind whose data is the link id; its start.
    int32_t Field(uint16_t kind, int16_t id, int32_t at = -1) {
        const int32_t pos = at < 0 ? End() : at;
        const std::array<char16_t, 2> data{static_cast<char16_t>(id), 0};
        const char16_t placeholder = u'?';
        const uint32_t flags = CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams | CTextFieldAccess::kShowsParamText;
        EXPECT_GT(fields.InsertField(pos, kind, flags, 0xFFFF, data.data(), 2, 0, CTextFieldAccess::kVisibleParam, 1,
                                     &placeholder, nullptr, nullptr),
                  0);
        return pos;
    }
    // Recomputes the results of every field in text order, each on the page that pages gives
    // it (in field order; the last page for the rest).
    void Refresh(const std::vector<int32_t>& pages = {}) {
        size_t n = 0;
        for (int32_t pos = 0; fields.NextFieldAt(pos, -1) != 0; ++pos) {
            FieldResultReport report;
            report.page = pages.empty() ? 1 : pages[std::min(n, pages.size() - 1)];
            static_cast<void>(fields.UpdateFieldResult(pos, report));
            ++n;
        }
    }
    // The results of the fields of the kind, in text order.
    std::vector<std::u16string> Results(uint16_t kind) {
        std::vector<std::u16string> results;
        for (int32_t pos = 0; fields.NextFieldAt(pos, -1) != 0; ++pos) {
            if (fields.GetFieldKind(pos) != kind) continue;
            std::array<char16_t, 600> text{};
            const int32_t n = fields.GetParamText(pos, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
            results.emplace_back(text.data(), static_cast<size_t>(std::max(n, 0)));
        }
        return results;
    }
    int32_t End() { return document.Body().GetCount() - 1; }

    test::TestDocument document;
    CTextFieldAccess fields;
};

// Turns every literal kind (0) of the first item with the id in a settings record into an
// unknown kind. The record's items are a big-endian id and byte length, then the body, whose
// first `skip` bytes hold no kinds. False when no such item is found.
inline bool MakeLiteralKindsUnknown(std::vector<uint8_t>& record, uint16_t id, size_t skip) {
    constexpr uint16_t kUnknownKind = 9;
    for (size_t at = 0; at + 4 <= record.size();) {
        const auto length = plat::LoadBig<uint16_t>(record.data() + at + 2);
        if (at + 4 + length > record.size()) return false;
        if (plat::LoadBig<uint16_t>(record.data() + at) == id) {
            for (size_t unit = at + 4 + skip; unit + 2 <= at + 4 + length; unit += 2) {
                if (plat::LoadBig<uint16_t>(record.data() + unit) == 0) plat::StoreBig(record.data() + unit, kUnknownKind);
            }
            return true;
        }
        at += 4 + length;
    }
    return false;
}

}  // namespace vlk::link_test
