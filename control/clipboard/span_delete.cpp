#include "control/clipboard/span_delete.h"

#include <algorithm>

#include "control/clipboard/block_rows.h"
#include "control/clipboard/frame_anchor_scan.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/linked_field_area.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;
using item_scan::ElementKind;

using namespace transfer_item;

// A correction mark takes no break: the codes that end a line or paragraph, and 18.
bool EndsMarkRun(char16_t unit) { return IsBreakCode(unit) || unit == 18; }

}  // namespace

CSpanDeleter::CSpanDeleter(CEditPublic& root, bool framesMayGo)
    : root_(root), framesMayGo_(framesMayGo), cursor_(std::make_unique<CEditParaCursor>(root.GetLayoutState())) {}

bool CSpanDeleter::FrameMayGo(uint32_t frame) const {
    constexpr uint32_t kIndexBits = 0x7FFFFFFF;
    if (!framesMayGo_) return false;
    const bool listed = std::find(framesThatGo_.begin(), framesThatGo_.end(), frame & kIndexBits) != framesThatGo_.end();
    if (limitFrames_ && !listed) return false;
    return root_.ControllerSite().CanDeleteFrame(static_cast<int32_t>(frame));
}

CSpanDeleter::~CSpanDeleter() = default;

void CSpanDeleter::SelectText(uint16_t textId) {
    if (cursor_->SelectText(textId) == 0) throw CpErrorCode(code::kNoMemory);
}

int32_t CSpanDeleter::RemoveRange(uint16_t textId, int32_t start, int32_t end) {
    std::vector<std::pair<int32_t, int32_t>> kept;
    SelectText(textId);
    WalkItems(textId, start, end, kept);
    // From the end backward, so that the positions before stay where they are; the anchors
    // that stay cut the span into pieces.
    int32_t removed = 0;
    int32_t pieceEnd = end;
    for (auto anchor = kept.rbegin(); anchor != kept.rend(); ++anchor) {
        removed += RemoveUnits(anchor->second, pieceEnd);
        pieceEnd = anchor->first;
    }
    removed += RemoveUnits(start, pieceEnd);
    for (const uint32_t frame : frames_) {
        if (!root_.ControllerSite().DeleteFrame(static_cast<int32_t>(frame))) throw CpErrorCode(code::kNoMemory);
    }
    // The numbers and references that followed from the fields that went show what is left.
    if (linksReleased_) {
        SelectText(textId);
        cursor_->RefreshDependentResults();
    }
    return removed;
}

void CSpanDeleter::WalkItems(uint16_t textId, int32_t start, int32_t end, std::vector<std::pair<int32_t, int32_t>>& kept) {
    CStoreUnitCursor cursor(StoreOf(root_, textId), CStoreUnitCursor::Direction::kForward);
    CTextFieldAccess* fields = SelectedTextFields(*cursor_);
    if (fields == nullptr) throw CpErrorCode(code::kNoMemory);
    // A frame anchor that stays keeps what its parameters hold.
    int32_t keptEnd = start;
    // Parameters open inside the span; the span must close every one it opens and close none it
    // did not open, or the deletion would leave half an item behind.
    int32_t openParams = 0;
    ElementKind previous = ElementKind::kOrdinary;
    for (int32_t pos = start; pos < end;) {
        const item_scan::Element element = item_scan::ReadElement(cursor, pos);
        if (element.kind == ElementKind::kDamaged || element.length < 1 || element.length > end - pos) {
            throw CpErrorCode(code::kBadStructure);
        }
        if (element.kind == ElementKind::kParamItem) {
            if (previous != ElementKind::kField && previous != ElementKind::kEndMark) {
                throw CpErrorCode(code::kLoneParameter);
            }
            ++openParams;
        } else if (element.kind == ElementKind::kEndMark && --openParams < 0) {
            throw CpErrorCode(code::kBadStructure);
        }
        previous = element.kind;
        if (element.kind == ElementKind::kField) {
            const char16_t kind = cursor.UnitAt(pos + kFieldKindUnit);
            uint32_t value = 0;
            if (!cursor.JoinedAt(pos + kFieldValueUnit, value)) throw CpErrorCode(code::kNoMemory);
            if ((value & kFieldUpdateFlag) != 0) wholeRedraw_ = true;
            // The field's link leaves its table with the field, a footnote's text with its mark.
            if (pos >= keptEnd && CTextFieldAccess::HoldsTableLink(kind)) {
                if (!fields->ReleaseFieldLink(pos)) throw CpErrorCode(code::kNoMemory);
                linksReleased_ = true;
            }
            if (kind == field_kind::kFootnoteReference) {
                wholeRedraw_ = true;
            } else if (const frame_anchor_scan::Anchor anchor = frame_anchor_scan::ReadAnchor(cursor, pos, element);
                       anchor.found) {
                if (anchor.damaged) throw CpErrorCode(code::kBadStructure);
                if (FrameMayGo(anchor.frame)) {
                    frames_.push_back(anchor.frame);
                } else {
                    // A kept anchor keeps its parameters.
                    kept.emplace_back(pos, pos + anchor.length);
                    keptEnd = pos + anchor.length;
                }
            }
        }
        pos += element.length;
    }
    if (openParams != 0) throw CpErrorCode(code::kBadStructure);
}

int32_t CSpanDeleter::RemoveUnits(int32_t start, int32_t end) {
    if (end <= start) return 0;
    const int32_t line = cursor_->SeekCharIndex(start);
    if (line < 0 || cursor_->DeleteUnits(start, end - start, false) != end - start) throw CpErrorCode(code::kNoMemory);
    if (cursor_->RelayoutParas(line, -1) == 0) throw CpErrorCode(code::kBadStructure);
    return end - start;
}

void CSpanDeleter::MarkSpanDeleted(uint16_t textId, int32_t start, int32_t end) {
    CTextStore& text = StoreOf(root_, textId);
    SelectText(textId);
    // The runs between breaks, from the last to the first.
    int32_t runEnd = end;
    for (int32_t pos = end - 1; pos >= start - 1; --pos) {
        char16_t unit = 0;
        const bool isBreak = pos >= start && text.GetChars(pos, 1, &unit) == 1 && EndsMarkRun(unit);
        if (pos >= start && !isBreak) continue;
        const int32_t runStart = pos + 1;
        int32_t caretIndex = -1;
        if (runEnd > runStart && cursor_->MarkSpanDeleted(runStart, runEnd - runStart, false, caretIndex) == 0) {
            throw CpErrorCode(code::kCorrectionItem);
        }
        runEnd = pos;
    }
}

}  // namespace vlk
