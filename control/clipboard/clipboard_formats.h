#pragma once
// The clipboard formats of the system: the private formats registered by name (so that their
// numbers are the same in every process), and the range types that choose among them.

#include <cstdint>

namespace vlk {

inline constexpr char16_t kDocumentObjectFormatName[] = u"Kelto文書オブジェクト";
inline constexpr char16_t kBlockObjectFormatName[] = u"Keltoブロック単位オブジェクト";
inline constexpr char16_t kFrameObjectFormatName[] = u"Kelto枠オブジェクト";
inline constexpr char16_t kEarlierDocumentFormatName[] = u"Kelto７ドキュメント";
inline constexpr char16_t kEarlierBlockFormatName[] = u"Kelto７ブロック単位";
inline constexpr char16_t kEarlierFrameFormatName[] = u"Kelto７枠単位";
inline constexpr char16_t kSpreadsheetDocumentFormatName[] = u"Tavol８ドキュメント";
inline constexpr char16_t kDrawingDocumentFormatName[] = u"Lumoドキュメント";
inline constexpr char16_t kRtfFormatName[] = u"Rich Text Format";
inline constexpr char16_t kSgmlMarkerFormatName[] = u"KeltoSGMLデータ";
// The native document object's class identifier and the native item format ("QXW8") are those of
// control/core/shell/document_exchange.h.

// Range types of a transfer: -1 none; 0-7 from the range object (5 a rectangle; 2-4, 6 and 7
// line units); 32 a frame list.
inline constexpr int32_t kRangeTypeNone = -1;
inline constexpr int32_t kRangeTypeRectangle = 5;
inline constexpr int32_t kRangeTypeFrameList = 32;
// Whether a range type is made of whole lines.
constexpr bool IsLineUnitRange(int32_t type) { return (type >= 2 && type <= 4) || type == 6 || type == 7; }

}  // namespace vlk
