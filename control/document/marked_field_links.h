#pragma once
// The link release and the result update of the fields that mark a place in the text for a
// table of the document: page-reference anchors (12) and references (13), page-index entries
// (17), notes (25) and named ranges (69). CDocumentFieldLinks hands these kinds here.

#include <cstdint>

#include "control/textstore/field_link_tables.h"

namespace vlk {

class CDocumentModel;
class CTextFieldAccess;

namespace marked_field_links {

inline constexpr uint16_t kPageIndexKind = 17;
inline constexpr uint16_t kNoteKind = 25;
inline constexpr uint16_t kNamedRangeKind = 69;

// True for the kinds served here.
bool Serves(uint16_t kind);
// The field of the kind, its first data units given, goes: false when its table keeps the link
// and the field must stay. A link its table does not hold has nothing to release.
[[nodiscard]] bool ReleaseLink(CDocumentModel& model, uint16_t kind, const char16_t* data, int32_t dataLength);
// The result of the field at pos: the new length written into the buffer, 0 when the text
// stays, or the table's negative code (a reference whose anchor never came is stripped).
[[nodiscard]] int32_t ComputeResult(CDocumentModel& model, CTextFieldAccess& fields, int32_t pos, uint16_t kind,
                                    uint32_t linkId, int32_t page, FieldResultBuffer& buffer);

}  // namespace marked_field_links

}  // namespace vlk
