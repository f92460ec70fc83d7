#pragma once
// What the object builders and the object step use of the conversion's other pieces (the table
// importer, the object sizer, the kept fields, the map converter, the options and the
// linked-file list), each in the form the builders call it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

class CTextStore;
struct HtmlImportSession;

namespace html_calls {

// The width (half-character positions) of the ruled-line table cell that holds pos; 0 outside
// a table.
[[nodiscard]] int32_t CellWidthAt(HtmlImportSession& session, int32_t pos);
// The size (0.01 mm) of an object from its HTML width and height (value and unit each),
// percentages above 100 taken as 100, fitted into the text area (or the cell).
[[nodiscard]] plat::gfx::Size FitSize(HtmlImportSession& session, int32_t width, int32_t height, int32_t widthUnit,
                                      int32_t heightUnit, plat::gfx::Size natural, int32_t cellWidth);
// 0x00RRGGBB and 0x00BBGGRR into each other; -1 gives 0.
[[nodiscard]] int32_t SwapColour(int32_t colour);
// The kept element's field (kind 74 or 75) at pos; the units inserted, 0 on failure.
[[nodiscard]] int32_t InsertKeptField(CTextStore& store, int32_t pos, std::u16string_view text, int32_t kind);
// The SCRIPT or STYLE field at pos; the units inserted, 0 on failure.
[[nodiscard]] int32_t InsertScript(CTextStore& store, int32_t pos, std::u16string_view name, std::u16string_view first,
                                   std::u16string_view second);
// The frame's clickable-map record from the model's map data (its tag-data handle), horizontal
// values scaled by cx / ex and vertical by cy / ey; false when the data holds no map.
[[nodiscard]] bool MapRecordFromModel(uint32_t mapTag, int32_t cx, int32_t cy, int32_t ex, int32_t ey,
                                      std::vector<uint8_t>& record);
// The HTML option "DOWNLOADMETHOD"; 0 when it is not set.
[[nodiscard]] uint32_t DownloadMethod();

// ---- the linked-file list of the session ----
// A use of the file at url by the object of cellKind (its record copied, none for the
// background image; its map's handle; its text position) shown in frame; false when it cannot
// be added (nothing is kept).
[[nodiscard]] bool AddLinkUse(HtmlImportSession& session, int32_t cellKind, const plat::html::HtmlSolidRecord* record,
                              uint32_t mapTag, int32_t position, int32_t frame, std::u16string_view url);

// One use of an entry: the object's cell kind, its record (null for the background image), its
// map's handle, its text position and its frame.
struct LinkUse {
    int32_t cellKind = 0;
    const plat::html::HtmlSolidRecord* record = nullptr;
    uint32_t mapTag = 0;
    int32_t position = -1;
    int32_t frame = -1;
};
// The entries of the session's list (0 without a list).
[[nodiscard]] int32_t LinkCount(HtmlImportSession& session);
// The entry's source URL and local file (empty until downloaded); false outside the list.
[[nodiscard]] bool LinkNames(HtmlImportSession& session, int32_t index, std::u16string& source, std::u16string& local);
// Fetches or copies the entry's file into the conversion folder; false when it cannot.
[[nodiscard]] bool DownloadLink(HtmlImportSession& session, int32_t index);
// The uses of an entry, in the order they were added.
[[nodiscard]] std::vector<LinkUse> LinkUses(HtmlImportSession& session, int32_t index);

}  // namespace html_calls
}  // namespace vlk
