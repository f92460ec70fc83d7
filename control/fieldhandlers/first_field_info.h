#pragma once
// The settings of the first typed field (kinds 49-54) of a span, as the associative array that
// IRange::GetFirstField answers: the key "型" with the kind's name, then the kind's keys
// ("文字割付", "文字位置", "ｷｰﾜｰﾄﾞ", ...), the format members counted from 1.

#include <cstdint>

#include "control/fieldhandlers/typed_field_handler.h"

namespace kelto {
class CMacroValue;
}

namespace vlk {

class CFirstFieldReader final : public CTypedFieldHandler {
public:
    // Over [start, end) of the start's text; a field whose result holds the start counts.
    // With skipDocumentInfo document-information fields are passed over.
    CFirstFieldReader(CEditPublic& edit, const CTextPos& start, int32_t end, bool skipDocumentInfo = false)
        : CTypedFieldHandler(edit, start, kFirstTypedKind),
          start_(start),
          end_(end),
          skipDocumentInfo_(skipDocumentInfo) {}

    // The array of the first typed field that is not protected from changes over a range
    // (attribute bit 24) into out: true; false (out untouched) when there is none or its data
    // cannot be read.
    [[nodiscard]] bool Read(kelto::CMacroValue& out);

private:
    CTextPos start_;
    int32_t end_;
    bool skipDocumentInfo_;
};

}  // namespace vlk
