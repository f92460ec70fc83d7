#pragma once
// The refusal codes of the placement rules of fields, and the field attribute bits they read.
// A code's low word is the number of the host's message that explains it.

#include <cstdint>

namespace vlk::field_rule {

// The position cannot be had (its text or line is missing).
inline constexpr int32_t kGeneralFailure = 0x01010001;

// ---- Refusals of CFieldHandler::CheckInsertAt, in the order they are tested ----
inline constexpr int32_t kFlaggedLine = 0x010111FD;        // the line is flagged 0x400 by the layout
inline constexpr int32_t kItemParagraph = 0x01010FE8;      // a marker paragraph (record flag bit 3)
inline constexpr int32_t kOutsideColumnBounds = 0x01010FF2;  // the caret's column is outside the paragraph's
inline constexpr int32_t kFieldRefusesBefore = 0x01011C52;   // the field starting there has bit 21
inline constexpr int32_t kSealedField = 0x010111FE;          // a field around it has bit 23
inline constexpr int32_t kInsideComputedResult = 0x01010FEF;  // inside a result that is not editable
inline constexpr int32_t kInsideCorrection = 0x01010FF1;      // inside a correction mark (kinds 65, 66)
// CheckInsertWithin: a field around the position may not hold the new kind.
inline constexpr int32_t kNotContainable = 0x010111C6;

// ---- Refusals of a field or ruby over a range ----
inline constexpr int32_t kRangeNotOnePiece = 0x01010FD5;   // not a character range within one paragraph
inline constexpr int32_t kRangeNotCharacters = 0x01010FDE;  // an end with no character index
inline constexpr int32_t kRubyBaseTooLong = 0x01011194;     // more than 64 characters under a ruby
inline constexpr int32_t kRangeCutsField = 0x01010FD8;      // a field holds one end of the range only
inline constexpr int32_t kRangeHoldsItem = -999;            // an attribute block or paragraph item inside

// ---- Kind-class rules ----
inline constexpr int32_t kNoRule = 0x01010FD9;          // no rule lets the kinds meet
inline constexpr int32_t kFootnoteNotContained = 0x01010FA2;
inline constexpr int32_t kCorrectionNotContained = 0x01010FDA;

// ---- Frame anchors inside a range, by the frame's kind ----
inline constexpr int32_t kAnchorNoFrame = 0x01010FD2;
inline constexpr int32_t kAnchorEmbedded = 0x01010FE7;
inline constexpr int32_t kAnchorLayoutBox = 0x01010FE1;
inline constexpr int32_t kAnchorMergeField = 0x01010FD7;
inline constexpr int32_t kAnchorFigure = 0x01010FDD;

// ---- Bits of a field item's 32-bit attribute value ----
inline constexpr uint32_t kWidthIsAbsolute = 1u << 4;
inline constexpr uint32_t kEditableResult = 1u << 9;
inline constexpr uint32_t kComputedResult = 1u << 20;
inline constexpr uint32_t kRefusesInsertBefore = 1u << 21;
inline constexpr uint32_t kSealed = 1u << 23;
inline constexpr uint32_t kProtectedFromChange = 1u << 24;
// An attribute value whose result may be edited, or is computed (the other bit cleared).
constexpr uint32_t WithEditableResult(uint32_t flags) { return (flags | kEditableResult) & ~kComputedResult; }
constexpr uint32_t WithComputedResult(uint32_t flags) { return (flags & ~kEditableResult) | kComputedResult; }

// Correction marks (insertion and deletion), which refuse with their own code.
inline constexpr uint16_t kCorrectionInsertKind = 65;
inline constexpr uint16_t kCorrectionDeleteKind = 66;

}  // namespace vlk::field_rule
