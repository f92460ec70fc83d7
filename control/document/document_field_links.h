#pragma once
// The document's answer to the field code for the fields that link to its tables: the release
// of a link when its field goes and the result text of a field, passed to the table of the
// field's kind: numbering (10), numbering references (11), footnotes (14, 15), page-reference
// anchors and references (12, 13), page-index entries (17), notes (25) and named ranges (69).

#include <cstdint>

#include "control/textstore/field_link_tables.h"

namespace vlk {

class CDocumentModel;

class CDocumentFieldLinks final : public IFieldLinkTables {
public:
    explicit CDocumentFieldLinks(CDocumentModel& model) : model_(model) {}

    [[nodiscard]] bool ReleaseLink(CTextFieldAccess& fields, int32_t pos, uint16_t kind, const char16_t* data,
                                   int32_t dataLength) override;
    [[nodiscard]] int32_t ComputeResult(CTextFieldAccess& fields, int32_t pos, uint16_t kind, uint32_t linkId,
                                        int32_t paramPos, int32_t page, FieldResultBuffer& buffer) override;

private:
    // Removes the text of footnote `id` (from its number to the next note's) from the footnote
    // text and tells the page layout; true also when it has none, false when it cannot go.
    [[nodiscard]] bool RemoveFootnoteText(uint16_t id);

    CDocumentModel& model_;
};

}  // namespace vlk
