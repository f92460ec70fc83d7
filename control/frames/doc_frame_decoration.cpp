// What the base frame does with the decoration of the box kinds: clipping along its outline,
// its cached shapes, and its undo record.
#include <array>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"

namespace vlk {
namespace {

// The parts in the order record 53 pushes them.
constexpr std::array<CFrameDecoration::Part, 3> kPushedParts = {
    CFrameDecoration::Part::kBorder, CFrameDecoration::Part::kBackground, CFrameDecoration::Part::kOutline};

// A frame whose text follows its decoration clips along the decoration's shapes (`clipShapes`,
// rect first set to the frame's local rectangle); any other frame keeps to its rectangle.
template <typename ClipShapes>
int32_t ClipAlongDecoration(const CDocFrame& frame, FrameRect& rect, const FrameRect& clip, ClipShapes clipShapes) {
    const FrameRect local = frame.GetLocalRect();
    CFrameDecoration* decoration = frame.GetDecoration();
    if (decoration != nullptr && frame.GetTextAlignAsDecoration() == 1) {
        rect = local;
        return clipShapes(*decoration);
    }
    return IntersectFrameRects(local, clip, rect) ? 1 : 0;
}

}  // namespace

int32_t CDocFrame::ClipToShape(FrameRect& rect, const FrameRect& clip) const {
    return ClipAlongDecoration(*this, rect, clip, [&](CFrameDecoration& d) { return d.ClipToShape(rect, clip); });
}

int32_t CDocFrame::ClipColumnToShape(FrameRect& rect, const FrameRect& clip) const {
    return ClipAlongDecoration(*this, rect, clip, [&](CFrameDecoration& d) { return d.ClipColumnToShape(rect, clip); });
}

int32_t CDocFrame::ClipToShapeEx(FrameRect& rect, const FrameRect& clip, int32_t flag) const {
    return ClipAlongDecoration(*this, rect, clip,
                               [&](CFrameDecoration& d) { return d.ClipToShapeEx(rect, clip, flag != 0); });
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
    for (const CFrameDecoration::Part part : kPushedParts) {
        const std::vector<uint8_t> bytes = decoration->SavePart(part);
        if (journal.AddDataRecord(bytes.data(), static_cast<uint32_t>(bytes.size())) != 1) return 0;
        ++pushed;
    }
    return 1;
}

int32_t CDocFrame::RestoreDecoration(CUndoJournal& journal) {
    CFrameDecoration* decoration = GetDecoration();
    if (decoration == nullptr || RecordUndo(undo_code::kFrameDecorationChanged) == 0) return 0;
    // Every part comes back whole before any is taken, in the reverse order of pushing.
    std::array<std::vector<uint8_t>, kPushedParts.size()> parts;
    for (size_t i = kPushedParts.size(); i-- > 0;) {
        parts[i] = decoration->SavePart(kPushedParts[i]);  // a buffer of the part's size
        const auto size = static_cast<uint32_t>(parts[i].size());
        if (journal.PopRecordData(parts[i].data(), size) != size) return 0;
    }
    for (size_t i = 0; i < kPushedParts.size(); ++i) {
        if (!decoration->RestorePart(kPushedParts[i], parts[i])) return 0;
    }
    if (table_ != nullptr) table_->RedrawFrameArea(index_);
    return 1;
}

}  // namespace vlk
