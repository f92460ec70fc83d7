// What the base frame does with the decoration of the box kinds: clipping along its outline,
// its cached shapes, and its undo record (border, background and outline, each whole).
#include <vector>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {

namespace {

constexpr CFrameDecoration::Part kPushOrder[] = {CFrameDecoration::Part::kBorder, CFrameDecoration::Part::kBackground,
                                                 CFrameDecoration::Part::kOutline};

}  // namespace

int32_t CDocFrame::ClipToShape(FrameRect& rect, const FrameRect& clip) const {
    const FrameRect local = GetLocalRect();
    CFrameDecoration* decoration = GetDecoration();
    if (decoration != nullptr && props_.TextAlignAsDecoration == 1) {
        rect = local;
        return decoration->ClipToShape(rect, clip);
    }
    return IntersectFrameRects(local, clip, rect) ? 1 : 0;
}

int32_t CDocFrame::ClipToShapeEx(FrameRect& rect, const FrameRect& clip, int32_t flag) const {
    const FrameRect local = GetLocalRect();
    CFrameDecoration* decoration = GetDecoration();
    if (decoration != nullptr && props_.TextAlignAsDecoration == 1) {
        rect = local;
        return decoration->ClipToShapeEx(rect, clip, flag != 0);
    }
    return IntersectFrameRects(local, clip, rect) ? 1 : 0;
}

bool CDocFrame::HitDecorationOutline(const FramePoint& point, bool& inside) const {
    CFrameDecoration* decoration = GetDecoration();
    return decoration != nullptr && decoration->HitOutline(GetLocalRect(), {point.x, point.y}, inside) == 1;
}

void CDocFrame::InvalidateDecorationRegions() const {
    if (CFrameDecoration* decoration = GetDecoration()) decoration->ReleaseShapes();
}

int32_t CDocFrame::PushDecoration(CUndoJournal& journal, int32_t& pushed) {
    pushed = 0;
    const CFrameDecoration* decoration = GetDecoration();
    if (decoration == nullptr) return 0;
    for (const CFrameDecoration::Part part : kPushOrder) {
        const std::vector<uint8_t> bytes = decoration->SavePart(part);
        if (journal.AddDataRecord(bytes.data(), static_cast<uint32_t>(bytes.size())) != 1) return 0;
        ++pushed;
    }
    return 1;
}

int32_t CDocFrame::RestoreDecoration(CUndoJournal& journal) {
    CFrameDecoration* decoration = GetDecoration();
    if (decoration == nullptr || RecordUndo(undo_code::kFrameDecorationChanged) == 0) return 0;
    // all three parts are read before any is changed, so a short record changes nothing
    std::vector<uint8_t> parts[3];
    for (int i = 2; i >= 0; --i) {
        parts[i] = decoration->SavePart(kPushOrder[i]);  // the size the record must have
        const auto size = static_cast<uint32_t>(parts[i].size());
        if (journal.PopRecordData(parts[i].data(), size) != size) return 0;
    }
    for (int i = 0; i < 3; ++i) {
        if (!decoration->RestorePart(kPushOrder[i], parts[i])) return 0;
    }
    decoration->ReleaseShapes();
    if (table_ != nullptr) table_->RedrawFrameArea(index_);
    return 1;
}

}  // namespace vlk
