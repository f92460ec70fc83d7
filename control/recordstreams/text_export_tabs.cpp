// Tabs of the exported text: byte 9, spaces in table cells, or a kind-9 item of the laid-out
// width when the paragraph's tabs draw leaders.
#include <array>

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/records/stored_item_headers.h"
#include "control/recordstreams/text_export_context.h"

namespace vlk {

namespace {

// Writes a tab as byte 9 or as an item that carries its width in columns, and measures tabs for
// the spaces of table cells. Widths come from the laid-out items of currentLine_, matched by text
// position, so the reader must still stand on the tab when these methods run.
constexpr uint16_t kStoredTabItemKind = 9;
constexpr uint32_t kStoredTabItemFlags = 0x14000;

}  // namespace

const CALineItem* CTextExportContext::TabItemAtReader(int32_t* previousTabEnd) {
    if (previousTabEnd != nullptr) {
        *previousTabEnd = -1;
    }
    if (area_ == nullptr || area_->Table().LoadItems(currentLine_) == 0) {
        return nullptr;
    }
    CALineItemArray* items = area_->GetItemArray();
    if (items == nullptr) {
        return nullptr;
    }
    const int32_t position = reader_.Tell();
    for (int32_t i = 0; i < items->ItemCount; ++i) {
        const CALineItem* item = items->GetItem(i);
        if (item == nullptr) {
            break;
        }
        if (item->Pos == position) {
            return item;
        }
        // Overwritten by each tab before the match, so the nearest preceding one remains.
        if (item->Code == u'\t' && previousTabEnd != nullptr) {
            *previousTabEnd = item->X + item->FullAdvance();
        }
    }
    return nullptr;
}

int32_t CTextExportContext::LinePitch() const {
    const CALayoutLine* line = area_ != nullptr ? area_->GetLine(currentLine_) : nullptr;
    return line != nullptr ? line->Pitch : 0;
}

int32_t CTextExportContext::TabWidth(int32_t full) {
    const CALineItem* item = TabItemAtReader(nullptr);
    // Without a laid-out item the answer is 1 in both modes.
    if (item == nullptr) {
        return 1;
    }
    if (full != 0) {
        return item->FullAdvance();
    }
    const int32_t pitch = LinePitch();
    return pitch > 0 ? item->FullAdvance() / pitch : 1;
}

int32_t CTextExportContext::TabItemOffset() {
    int32_t previousTabEnd = -1;
    const CALineItem* item = TabItemAtReader(&previousTabEnd);
    if (item == nullptr || previousTabEnd < 0) {
        return -1;
    }
    // Negative when the item starts before the previous tab's end: X 90 after an end at 100 gives
    // -10.
    return item->X - previousTabEnd;
}

void CTextExportContext::ExportTab(uint32_t word) {
    const bool leaders = pass_.tabsHaveLeaders && pass_.tabsHaveLeaders(reader_.Tell());
    if (!leaders && forceTabItems_ == 0) {
        writer_.PutByte('\t', word);
        return;
    }
    int32_t width = TabWidth(1);
    // The part of the tab laid out before the previous tab stop does not count.
    const int32_t offset = TabItemOffset();
    if (offset < 0) {
        width += offset;
    }
    const int32_t pitch = LinePitch();
    // A width of 50 with offset -10 leaves 40, or 4 columns at pitch 10. A pitch of 0 gives no
    // columns, and then nothing is written.
    const int32_t columns = pitch > 0 ? width / pitch : 0;
    if (columns <= 0) {
        return;
    }
    StoredItemHeader item;
    item.length = static_cast<uint16_t>(kStoredItemHeaderSize);
    // Capped because the field has 16 bits: 65536 columns would be stored as 0.
    item.width = static_cast<uint16_t>(std::min(columns, 0xFFFF));
    item.kind = kStoredTabItemKind;
    item.flags = kStoredTabItemFlags;
    std::array<uint8_t, kStoredItemHeaderSize> bytes{};
    FormatItemHeader(item, bytes);
    // The item's bytes get zero words; the tab's attribute word is used only for the plain byte
    // above.
    writer_.PutBytesZeroWords(bytes);
}

}  // namespace vlk
