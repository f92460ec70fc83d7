#pragma once
// The document's answer to the field code for the fields that link to its tables: the release
// of a link when its field goes and the result text of a field, passed to the table of the
// field's kind. Numbering (10), numbering references (11) and footnotes (14, 15) are served;
// the fields of the other linked kinds hold no link in a table yet, so their release succeeds
// and their result stays as it is.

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
    CDocumentModel& model_;
};

}  // namespace vlk
