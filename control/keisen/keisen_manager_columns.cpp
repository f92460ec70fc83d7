// The ruled-line manager when columns of a band of table rows are inserted or deleted: the
// anchors right of the change move along their rows, and with a deletion the objects inside the
// deleted band go.
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"

namespace vlk {

// Moves the x values of ruled-line ends when columns are inserted into or deleted from a run of
// table rows. InsertColumns and DeleteColumns both reduce their arguments to a Band, a character
// range for the rows and half-cell x values for the columns, and then walk the objects of that
// text inside a list batch. The movement of the two ends is gathered as a start and an end delta,
// which ShiftX applies before the object is stored again. Both walks stop early, so they depend on
// the list being ordered by text and upper position.
struct CKeisenManager::Band {
    uint32_t textId = 0;
    int32_t first = 0;  // character range of the rows
    int32_t last = 0;
    int32_t x1 = 0;  // the columns in half cells
    int32_t x2 = 0;
};

namespace {

// Both bounds count as inside, so an anchor on the last position of the last row still belongs to
// the band.
bool InRows(const CKeisenGridPoint& end, int32_t first, int32_t last) {
    return first <= end.GetPosition() && end.GetPosition() <= last;
}

// The shifts of the start x and end x that move one end's x by delta. The start x is the
// smaller one: it belongs to the upper end when that is not right of the lower end.
void AddShift(const CKeisenGridPoint& upper, const CKeisenGridPoint& lower, bool upperEnd, int32_t delta,
              int32_t& startDelta, int32_t& endDelta) {
    // At equal x the upper end takes the start and the lower one the end, so the two never write
    // the same delta. With the upper end at x 9 and the lower at x 5, moving the upper end sets
    // the end delta.
    const bool holdsStart = upperEnd ? upper.GetX() <= lower.GetX() : upper.GetX() > lower.GetX();
    (holdsStart ? startDelta : endDelta) = delta;
}

}  // namespace

int CKeisenManager::GetColumnBand(const KeisenLayoutKey& key, int32_t page, int32_t first, int32_t count, int32_t column,
                                  int32_t half, int32_t width, Band& band) {
    if (Attach(key, page, first) == 0) return 0;
    int32_t lastPara = first + count - 1;
    // A last row that still needs layout is replaced by the last visible paragraph, which shortens
    // the band.
    if (cursor_->NeedsLayout(lastPara)) lastPara = cursor_->GetLastVisiblePara();
    int32_t firstEnd = 0;
    int32_t lastStart = 0;
    const bool found = ParaRange(first, band.first, firstEnd) && ParaRange(lastPara, lastStart, band.last);
    band.textId = cursor_->GetTextId();
    // Column 3, half 0 and width 2 give x1 = 7 and x2 = 10: four half cells with both bounds
    // included, so x2 + 1 = 11 is the first x right of the band.
    band.x1 = half + 2 * column + 1;
    band.x2 = half + 2 * (column + width);
    Detach();
    if (!found) lastError_ = kErrorCannotAttach;
    return found ? 1 : 0;
}

int CKeisenManager::InsertColumns(const KeisenLayoutKey& key, int32_t page, int32_t first, int32_t side, int32_t count,
                                  int32_t column, int32_t half, int32_t width, bool inBand, bool keepRightEnds) {
    if (!HasObjects()) return 1;
    lastError_ = 0;
    Band band;
    if (GetColumnBand(key, page, first, count, column, half, width, band) == 0) return 0;
    const int32_t shift = 2 * width;
    bool changed = false;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(band.textId, index);
    if (found < 0) return 0;
    for (CKeisenObject object; found == 1 && index < GetObjectCount(); ++index) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != band.textId) break;
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        GetObjectEnds(object, upper, lower);
        // An object that ends above the rows is skipped, because later ones may still reach them;
        // one that starts below them ends the walk.
        if (lower.GetPosition() < band.first) continue;
        if (upper.GetPosition() > band.last) break;
        const bool upperIn = InRows(upper, band.first, band.last);
        const bool lowerIn = InRows(lower, band.first, band.last);
        // A brace is left alone unless both its ends lie in the rows, whereas a diagonal may have
        // just one end moved.
        if (object.GetKind() == CKeisenObject::kBrace && !(upperIn && lowerIn)) continue;
        int32_t startDelta = 0;
        int32_t endDelta = 0;
        // With keepRightEnds an end exactly on the edge stays if it is the object's right end. For
        // x1 = 7 and a shift of 4, a line from x 5 to 7 keeps its place, while one from 7 to 9
        // goes to 11 and 13.
        if (upperIn && upper.GetX() >= band.x1 && !(keepRightEnds && upper.GetX() == band.x1 && upper.GetX() > lower.GetX())) {
            AddShift(upper, lower, true, shift, startDelta, endDelta);
        }
        if (lowerIn && lower.GetX() >= band.x1 && !(keepRightEnds && lower.GetX() == band.x1 && upper.GetX() <= lower.GetX())) {
            AddShift(upper, lower, false, shift, startDelta, endDelta);
        }
        bool change = startDelta != 0 || endDelta != 0;
        if (object.IsHorizontalFreeBrace()) {
            // The tip is stored relative to the start x, so it is made absolute to compare it with
            // the band. Start 5 and offset 4 put it at 9; with x1 = 7, inBand and a shift of 4 the
            // new offset is 8.
            const int32_t tipX = object.GetStartX() + object.GetTipOffset();
            if (tipX == band.x1 || (inBand && tipX > band.x1)) {
                object.SetTipOffset(tipX + shift - object.GetStartX());
                change = true;
            }
        }
        if (!change) continue;
        object.ShiftX(startDelta, endDelta);
        if (SetObject(index, object) == 0) return 0;
        changed = true;
    }
    // Close reports whether the pending changes could be written back, so its result decides the
    // return value.
    const int result = batch.Close();
    MarkModified(changed);
    return result;
}

int CKeisenManager::DeleteColumns(const KeisenLayoutKey& key, int32_t page, int32_t first, int32_t side, int32_t count,
                                  int32_t column, int32_t half, int32_t width, bool inBand) {
    if (!HasObjects()) return 1;
    lastError_ = 0;
    Band band;
    if (GetColumnBand(key, page, first, count, column, half, width, band) == 0) return 0;
    const int32_t shift = -2 * width;
    // Where an x lies against the deleted band; without in band only x2 + 1 counts as inside.
    const auto bandClass = [&](int32_t x) {
        // An x inside the deleted columns is pulled to x1, and one beyond them moves left by the
        // full width. With x1 = 7, x2 = 10 and width 2, x 9 becomes 7 and x 12 becomes 8.
        if (inBand) return x < band.x1 ? CKeisenGridPoint::kBelowRange : x <= band.x2 ? CKeisenGridPoint::kInRange : CKeisenGridPoint::kAboveRange;
        return x < band.x2 + 1 ? CKeisenGridPoint::kBelowRange : x == band.x2 + 1 ? CKeisenGridPoint::kInRange : CKeisenGridPoint::kAboveRange;
    };
    bool changed = false;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    const int found = FindFirstOfText(band.textId, index);
    if (found < 0) return 0;
    for (CKeisenObject object; found == 1 && index < GetObjectCount();) {
        if (GetObject(index, object) == 0) return 0;
        if (object.GetTextId() != band.textId) break;
        CKeisenGridPoint upper;
        CKeisenGridPoint lower;
        GetObjectEnds(object, upper, lower);
        if (lower.GetPosition() < band.first) {
            ++index;
            continue;
        }
        if (upper.GetPosition() > band.last) break;
        const bool upperIn = InRows(upper, band.first, band.last);
        const bool lowerIn = InRows(lower, band.first, band.last);
        const int upperClass = bandClass(upper.GetX());
        const int lowerClass = bandClass(lower.GetX());
        if (object.GetKind() == CKeisenObject::kBrace && !(upperIn && lowerIn)) {
            ++index;
            continue;
        }
        // Only an object wholly inside the deleted cells goes. The index stays put after the
        // removal, because the next object moves into its place.
        if (inBand && upperIn && lowerIn && upperClass == CKeisenGridPoint::kInRange && lowerClass == CKeisenGridPoint::kInRange) {
            if (RemoveObject(index) == 0) return 0;
            changed = true;
            continue;
        }
        int32_t startDelta = 0;
        int32_t endDelta = 0;
        const auto moveEnd = [&](const CKeisenGridPoint& end, bool isUpper, bool in, int cls) {
            if (!in || cls == CKeisenGridPoint::kBelowRange) return;
            // Without inBand the single inside x is x2 + 1, and x1 - (x2 + 1) equals the shift, so
            // both branches then agree.
            AddShift(upper, lower, isUpper, cls == CKeisenGridPoint::kInRange ? band.x1 - end.GetX() : shift, startDelta, endDelta);
        };
        moveEnd(upper, true, upperIn, upperClass);
        moveEnd(lower, false, lowerIn, lowerClass);
        // An inside end that already stands on x1 yields a delta of 0, and the object is not
        // rewritten on its account.
        bool change = startDelta != 0 || endDelta != 0;
        if (object.IsHorizontalFreeBrace()) {
            const int32_t tipX = object.GetStartX() + object.GetTipOffset();
            if (inBand && tipX > band.x2) {
                object.SetTipOffset(tipX - 2 * width - object.GetStartX());
                change = true;
            } else if (inBand && tipX >= band.x1) {
                // The tip's own columns are deleted, so the brace loses its type instead of
                // getting a new offset.
                object.ClearBraceType();
                change = true;
            } else if (!inBand && tipX == band.x2 + 1) {
                // The tip lands on x1. With start 7, tip 11 and width 2 the offset becomes 0,
                // which leaves no distance from the start x, so the type is cleared instead.
                const int32_t offset = tipX - (2 * width + object.GetStartX());
                if (offset == 0) {
                    object.ClearBraceType();
                } else {
                    object.SetTipOffset(offset);
                }
                change = true;
            }
        }
        if (change) {
            object.ShiftX(startDelta, endDelta);
            if (SetObject(index, object) == 0) return 0;
            changed = true;
        }
        ++index;
    }
    const int result = batch.Close();
    MarkModified(changed);
    return result;
}

}  // namespace vlk
