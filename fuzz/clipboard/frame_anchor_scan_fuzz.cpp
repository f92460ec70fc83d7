// Reads the frame anchors of arbitrary units, as a damaged document text may hold them, the way
// the deleting edits walk a span. An anchor read whole never reaches past the text; the walk
// always moves on.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/clipboard/frame_anchor_scan.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    std::vector<char16_t> units;
    for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    vlk::CTextStore text(nullptr, 2, false);
    const auto n = static_cast<int32_t>(units.size());
    if (n > 0 && text.InsertChars(0, n, units.data()) != n) return 0;
    vlk::CStoreUnitCursor cursor(text, vlk::CStoreUnitCursor::Direction::kForward);
    for (int32_t pos = 0; pos < cursor.TextLength() - 1;) {
        const vlk::item_scan::Element element = vlk::item_scan::ReadElement(cursor, pos);
        if (element.kind == vlk::item_scan::ElementKind::kDamaged || element.length < 1) break;
        const vlk::frame_anchor_scan::Anchor anchor = vlk::frame_anchor_scan::ReadAnchor(cursor, pos, element);
        if (anchor.found && !anchor.damaged && (anchor.length < element.length || pos + anchor.length > cursor.TextLength())) {
            std::abort();
        }
        pos += element.length;
    }
    return 0;
}
