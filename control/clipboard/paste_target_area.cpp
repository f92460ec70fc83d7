/*
 * Decides whether the area at a paste's place can take the copied content. PasteTargetAreaOf
 * gathers the facts about the place from the layout, and CheckPasteTargetArea then judges by those
 * facts and the decoded property alone, without looking at the document again.
 */
#include "control/clipboard/paste_target_area.h"

#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_error.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Whether the frames of the text's chain are more than one: the chain's head links on.
bool IsChainedFrameText(CEditPublic& root, uint16_t textId) {
    const CDocFrameTable* frames = root.GetLayoutManager().GetFrameTable();
    if (frames == nullptr) return false;
    const int32_t headIndex = frames->FindChainHeadOfTextStore(textId);
    const CDocFrame* head = headIndex >= 0 ? frames->GetFrame(headIndex) : nullptr;
    // A head whose next link is -1 is a single frame, not a chain.
    return head != nullptr && head->GetNextLink() != -1;
}

bool CarriesTable(const CPasteProperty& property) {
    if (property.tableInLines || property.tablesCopied) return true;
    for (const CPastePropertyRow& row : property.rows) {
        if (row.crossesRules) return true;
    }
    return false;
}

}  // namespace

CPasteTargetArea PasteTargetAreaOf(CEditPublic& root, const CTextPos& place) {
    CPasteTargetArea area;
    area.layoutKind = place.GetLayoutKey(root.GetLayoutState()).Kind;
    // The chain is looked up just for text shown in a frame box; elsewhere the flag stays false.
    area.chainedFrameText = area.layoutKind == layout_kind::kLayoutBoxFrame && IsChainedFrameText(root, place.TextId);
    return area;
}

int32_t CheckPasteTargetArea(const CPasteProperty& property, const CPasteTargetArea& area) {
    const bool headerOrFooter = area.layoutKind == layout_kind::kHeaderFooter;
    // The first match decides: type 1 frames together with a table, pasted into a header, answer
    // -113 and not -118.
    if (property.type1Frames && headerOrFooter) return transfer_code::kFramesIntoHeader;
    if (CarriesTable(property) && (headerOrFooter || area.chainedFrameText)) return transfer_code::kTableIntoArea;
    if (!property.rowFrames.empty() && headerOrFooter) return transfer_code::kRowFramesIntoHeader;
    return transfer_code::kOk;
}

}  // namespace vlk
