#pragma once
// What the record serializer's tables reach of a document model, and the special text styles
// (the built-in ranked styles) a pass finds or makes in its style sheet.

#include <cstdint>
#include <functional>

#include "control/recordstreams/record_tables_document.h"

namespace vlk {

class CDocumentModel;
class CDocumentSettingsModel;
class CLayoutStyleSheet;

// The model's style sheet, stores, fonts, frames and link managers (managers made on a load's
// request), its file's path, and the settings model's kept settings. Both must outlive the
// result.
RecordTablesDocument RecordTablesDocumentOf(CDocumentModel& model, CDocumentSettingsModel& settings);

// The style-sheet id of the ranked style with a special id (0xFFDF-0xFFFD), made when the sheet
// lacks it; -1 for another id, without a sheet or when it cannot be made.
std::function<int32_t(uint16_t styleId)> SpecialTextStyleOf(CLayoutStyleSheet* sheet);

}  // namespace vlk
