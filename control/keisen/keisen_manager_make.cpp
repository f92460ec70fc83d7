// The ruled-line manager's execution of a make gesture on the objects: the checks of its
// positions, the rows it touches and their layout, the attributes and shape of the new object,
// and the dispatch to drawing, erasing, replacing and changing.
#include <algorithm>

#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_gesture.h"

namespace vlk {

namespace {

using Gesture = KeisenObjectGesture;

// Layout kinds of the boxes whose cursor must reach both paragraphs of a gesture exactly.
constexpr int32_t kFirstExactBoxKind = 3;
constexpr int32_t kLastExactBoxKind = 4;

// The edge flags are compared as truth values, so two different nonzero values both count as the
// bottom edge.
bool SameRowEdge(const KeisenTextPos& a, const KeisenTextPos& b) {
    return a.TextId == b.TextId && a.Para == b.Para && (a.BottomSide != 0) == (b.BottomSide != 0);
}

bool SameColumn(const KeisenTextPos& a, const KeisenTextPos& b) {
    return a.TextId == b.TextId && a.Column == b.Column && a.Half == b.Half;
}

// Whether a lies above b: an earlier paragraph, or the same paragraph's top edge against its
// bottom edge.
bool IsAbove(const KeisenTextPos& a, const KeisenTextPos& b) {
    // Two places on the same edge of one paragraph are not above each other in either order. The
    // callers may then take either as the upper one, since the paragraph is the same.
    if (a.Para != b.Para) return a.Para < b.Para;
    return a.BottomSide == 0 && b.BottomSide != 0;
}

}  // namespace

// Works in a fixed order: check the positions, prepare the rows, turn the places into grid points,
// read the looks, then dispatch on kind and mode. A result of 0 is failure, and a mode without a
// case is returned as it came, without the final redraw.
int CKeisenManager::RunMakeOperation(const KeisenObjectGesture& gesture) {
    lastError_ = 0;
    const int32_t kind = gesture.Kind;
    const int32_t mode = gesture.Mode;
    if (kind == Gesture::kKindChange && !HasObjects()) return 1;
    if (EnsureList() == 0) return 0;
    // Copies are taken because preparing the rows for a change may pull the lower place up to the
    // last row laid out, and the points below must be made from the adjusted places.
    KeisenTextPos start = gesture.Start;
    KeisenTextPos end = gesture.End;
    if (CheckPositions(kind, mode, start, end) == 0) return 0;
    if (kind == Gesture::kKindBraces) {
        KeisenTextPos third = end;
        // A horizontal brace ends up on one row, so its far end is given the start's paragraph and
        // edge, and the rows down to the gesture's end are not prepared for nothing.
        if (gesture.HorizontalBrace) {
            third.Page = start.Page;
            third.Para = start.Para;
            third.BottomSide = start.BottomSide;
        }
        if (PrepareRows(mode, start, third) == 0) return 0;
    } else if (kind == Gesture::kKindChange) {
        bool hasRows = false;
        if (PrepareRowsForChange(start, end, hasRows) == 0) return 0;
        // With its upper row not laid out, the range has nothing to change, which counts as
        // success.
        if (!hasRows) return 1;
    } else if (PrepareRows(mode, start, end) == 0) {
        return 0;
    }
    CKeisenGridPoint a;
    CKeisenGridPoint b;
    uint32_t textId = 0;
    // Both calls write textId, so the text of the end place is the one used from here on.
    if (PointFromPos(start, a, textId) == 0 || PointFromPos(end, b, textId) == 0) return 0;
    KeisenLineAttributes looks;
    KeisenShapeBlock shape;
    ReadShapeInfo(gesture, looks, shape);
    CKeisenGridPoint tip;
    const bool freeTip = kind == Gesture::kKindBraces && shape.Mark == CKeisenObject::kFreeBrace;
    if (freeTip) {
        uint32_t tipText = 0;
        if (PointFromPos(gesture.Tip, tip, tipText) == 0) return 0;
    }
    // This has to follow the preparation of the rows, because the lookup starts from the
    // dirtyFirst_ set there.
    if (FindLayoutObject(start) == 0) return 0;

    int result = 0;
    const CKeisenGridPoint* tipPoint = freeTip ? &tip : nullptr;
    if (kind == Gesture::kKindBraces || kind == Gesture::kKindLines) {
        const bool braces = kind == Gesture::kKindBraces;
        switch (mode) {
            case Gesture::kModeDraw:
            case Gesture::kModePickedLooks:
                result = braces ? DrawBrace(textId, a, b, tipPoint, looks, shape) : DrawLine(textId, a, b, looks, shape);
                break;
            case Gesture::kModeErase:
                result = EraseIdentical(textId, a, b, braces ? kKindBraces : kKindLines);
                break;
            case Gesture::kModeReplace:
                // The picked object goes first and the text is marked modified at once, so the
                // removal is recorded even if drawing its replacement fails.
                result = RemoveShown(gesture.PickedIndex);
                if (result != 0) {
                    MarkModified(true);
                    result = braces ? DrawBrace(textId, a, b, tipPoint, looks, shape) : DrawLine(textId, a, b, looks, shape);
                }
                break;
            default:
                return mode;
        }
    } else if (kind == Gesture::kKindChange) {
        switch (mode) {
            case Gesture::kModeDraw:
                result = ChangeAttributes(textId, a, b, looks, gesture.ChangeStyle, gesture.ChangeColor);
                break;
            case Gesture::kModeErase:
                result = DeleteInRange(textId, a, b);
                break;
            default:
                return mode;
        }
    }
    // Erasing and replacing take objects away, so the whole dirty span is repainted, even when the
    // operation returned 0 after removing a part.
    if (mode == Gesture::kModeErase || mode == Gesture::kModeReplace) RedrawDirtySpan(end);
    return result;
}

int CKeisenManager::CheckPositions(int32_t kind, int32_t mode, const KeisenTextPos& start, const KeisenTextPos& end) {
    KeisenLayoutKey key;
    int32_t page = 0;
    if (site_ == nullptr || !site_->GetLayoutKey(start, key, page)) {
        lastError_ = kErrorCannotAttach;
        return 0;
    }
    if (Attach(key, page, start.Para) == 0) return 0;
    // Once attached, a refusal has to go through here so that the cursor is detached again. A code
    // of 0 leaves lastError_ as it is, which makes the refusal one without an error.
    const auto fail = [this](int32_t code) {
        if (code != 0) lastError_ = code;
        Detach();
        return 0;
    };
    // For these box kinds the cursor must land exactly on the paragraph asked for; landing on
    // another one means the gesture points at a paragraph it cannot reach.
    if (key.Kind >= kFirstExactBoxKind && key.Kind <= kLastExactBoxKind &&
        (cursor_->SeekPara(start.Para) != start.Para || cursor_->SeekPara(end.Para) != end.Para)) {
        return fail(kErrorBadPositions);
    }
    // The cell count of the start's paragraph bounds both columns. With 80 cells, column 79 is
    // accepted and column 80 is refused.
    const int32_t cells = cursor_->GetLineCells(start.Para);
    if (start.Para < 0 || end.Para < 0 || start.Column < 0 || end.Column < 0 || start.Column >= cells ||
        end.Column >= cells) {
        return fail(kErrorBadPositions);
    }
    // A line or brace whose two ends coincide has no extent and is refused without an error code,
    // while a change gesture may address a single place.
    if (kind != Gesture::kKindChange && SameRowEdge(start, end) && SameColumn(start, end)) return fail(0);
    for (const int32_t para : {start.Para, end.Para}) {
        // A paragraph that still needs layout passes this test, since its place on the page is not
        // settled until the rows are prepared.
        if (!cursor_->NeedsLayout(para) && cursor_->IsParaOutOfPageView(para)) return fail(kErrorOutOfPageView);
    }
    // Drawing a brace needs ends that differ in both row edge and column; the shorter of the two
    // distances is flattened later, in NormalizeBrace.
    if (kind == Gesture::kKindBraces && mode == Gesture::kModeDraw && (SameRowEdge(start, end) || SameColumn(start, end))) {
        return fail(kErrorBraceOnOneLine);
    }
    Detach();
    return 1;
}

void CKeisenManager::ReadShapeInfo(const KeisenObjectGesture& gesture, KeisenLineAttributes& looks,
                                   KeisenShapeBlock& shape) {
    shape = KeisenShapeBlock{};
    // A brace type outside the known range falls back to 0, the plain brace.
    const auto braceType = [&gesture]() -> uint8_t {
        return gesture.BraceType >= 0 && gesture.BraceType <= CKeisenObject::kFreeBrace
                   ? static_cast<uint8_t>(gesture.BraceType)
                   : 0;
    };
    switch (gesture.Mode) {
        case Gesture::kModeDraw:
            looks = gesture.Looks;
            if (gesture.Kind == Gesture::kKindLines) {
                shape.Mark = gesture.StartArrow ? 1 : 0;
                shape.EndMark = gesture.EndArrow ? 1 : 0;
            } else if (gesture.Kind == Gesture::kKindBraces) {
                shape.Mark = braceType();
            }
            return;
        case Gesture::kModeReplace:
        case Gesture::kModePickedLooks:
            looks = gesture.PickedLooks;
            if (gesture.Kind == Gesture::kKindLines) {
                // The picked word holds the shape in bits 0 to 7, the mark in bits 8 to 15 and the
                // end mark above them: 0x00010102 gives shape 2, mark 1 and end mark 1. A line
                // leaves the shape byte unread.
                shape.Mark = static_cast<uint8_t>((gesture.PickedShapeWord >> 8) & 0xFFu);
                shape.EndMark = static_cast<uint16_t>((gesture.PickedShapeWord >> 16) & 0xFFu);
            } else if (gesture.Kind == Gesture::kKindBraces) {
                shape.Shape = static_cast<uint8_t>(gesture.PickedShapeWord & 0xFFu);
                shape.Mark = braceType();
            }
            return;
        default:
            return;
    }
}

// Finds the rows the gesture touches, lays them out if the mode needs it, and leaves them in
// dirtyFirst_ and dirtyLast_ for the lookup and redraw that follow.
int CKeisenManager::PrepareRows(int32_t mode, const KeisenTextPos& a, const KeisenTextPos& b) {
    const bool aAbove = IsAbove(a, b);
    const KeisenTextPos& upper = aAbove ? a : b;
    const KeisenTextPos& lower = aAbove ? b : a;
    if (AttachAt(lower) == 0) return 0;
    SetDirtySpan(upper.Para);
    int32_t first = upper.Para;
    static_cast<void>(cursor_->SeekPara(lower.Para));
    // If the gesture reaches below the laid out rows, the span must include the gap. With upper 8,
    // lower 10 and last visible 5, the span starts at 6, layout runs up to 11, and the 6
    // paragraphs 5 to 10 are redrawn. Erasing lays nothing out.
    if (cursor_->NeedsLayout(lower.Para)) {
        const int32_t lastShown = cursor_->GetLastVisiblePara();
        if (lastShown < first) first = lastShown + 1;
        if (mode != Gesture::kModeErase && cursor_->SeekPara(lastShown) >= 0) {
            cursor_->LayOutTo(lower.Para + 1);
            // The cursor is put back on the last shown paragraph because the redraw counts
            // paragraphs from where the cursor stands.
            if (cursor_->SeekPara(lastShown) >= 0) cursor_->RedrawParas(lower.Para - lastShown + 1);
        }
    }
    WidenDirtySpan(first, lower.Para);
    Detach();
    return 1;
}

int CKeisenManager::PrepareRowsForChange(KeisenTextPos& a, KeisenTextPos& b, bool& hasRows) {
    // These are references to the caller's own places, so lowering the reach below changes
    // whichever of the two is the lower one.
    KeisenTextPos& upper = IsAbove(b, a) ? b : a;
    KeisenTextPos& lower = &upper == &a ? b : a;
    if (AttachAt(lower) == 0) return 0;
    SetDirtySpan(upper.Para);
    hasRows = !cursor_->NeedsLayout(upper.Para);
    if (hasRows && cursor_->NeedsLayout(lower.Para)) {
        // the change reaches as far as the rows laid out
        lower.Para = cursor_->GetLastVisiblePara();
        // The bottom edge takes in the whole last row: a change from paragraph 3 to 12 with 9 as
        // the last visible one ends at the bottom of 9.
        lower.BottomSide = 1;
    }
    WidenDirtySpan(upper.Para, lower.Para);
    Detach();
    return 1;
}

// The span can grow here but not shrink, and -1 leaves a bound alone. Widening 5 to 7 by 3 and -1
// gives 3 to 7.
void CKeisenManager::WidenDirtySpan(int32_t first, int32_t last) {
    if (first != -1) dirtyFirst_ = std::min(dirtyFirst_, first);
    if (last != -1) dirtyLast_ = std::max(dirtyLast_, last);
}

// Reads dirtyFirst_, so the dirty span must be set before the call.
int CKeisenManager::FindLayoutObject(const KeisenTextPos& pos) {
    if (AttachAt(pos) == 0) return 0;
    const bool found = site_->FindLayoutObject(*cursor_, dirtyFirst_);
    Detach();
    if (!found) lastError_ = kErrorCannotAttach;
    return found ? 1 : 0;
}

int CKeisenManager::Relayout() { return site_ != nullptr && site_->Relayout() ? 1 : 0; }

void CKeisenManager::RedrawDirtySpan(const KeisenTextPos& pos) {
    if (AttachAt(pos) == 0) return;  // nothing shown to redraw
    // Both bounds are part of the span, hence the added 1: paragraphs 4 to 6 are 3 to redraw.
    if (cursor_->SeekPara(dirtyFirst_) >= 0) cursor_->RedrawParas(dirtyLast_ - dirtyFirst_ + 1);
    Detach();
}

void CKeisenManager::EraseFromViews(int32_t index) {
    if (site_ != nullptr) site_->EraseObject(index);
}

void CKeisenManager::DrawInViews(int32_t index) {
    if (site_ != nullptr) site_->DrawObject(index);
}

}  // namespace vlk
