#pragma once
// The checks a range passes before a transfer takes it, on the units of its text. Each throws
// CpErrorCode (transfer_error.h) with its code.

#include <cstdint>

namespace vlk {

class CTextStore;

namespace transfer_check {

// -91 when the start or the end of [start, end) lies inside a correction mark (a field of kind
// 65 or 66 with its parameters) that reaches past it.
void CheckMarkFieldEnds(CTextStore& text, int32_t start, int32_t end);

// The structure items (section items) in [start, end) of the body: a sub-kind that no
// paragraph may carry is -90; a character range (types 0 and 1) or rectangle holding any
// structure paragraph is -95; in other ranges the pairs 48/49, 64/65, 80/81 and 96/97 must each
// be whole or absent, else -94. Damaged items are -90.
void CheckStructureCodes(CTextStore& text, int32_t start, int32_t end, int32_t rangeType);

// For operations that delete: -92 when [start, end) holds a protected field (value bit 0x400).
void CheckDeletable(CTextStore& text, int32_t start, int32_t end);

// Whether [start, end) holds a field of the kind; a damaged item is -90.
bool HoldsFieldKind(CTextStore& text, int32_t start, int32_t end, char16_t kind);

}  // namespace transfer_check

}  // namespace vlk
