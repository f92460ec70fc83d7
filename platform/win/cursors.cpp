/*
 * Records which cursor is shown, where it is, and which cursor resources exist. LoadCursor turns a
 * known id into a tagged handle, SetCursor stores that handle, and CursorId gets the id back from
 * it. Resources have to be added before they can be loaded.
 */
#include "platform/win/cursors.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/util/process_wide.h"

namespace plat::win {

namespace {

// A handle is its id with a tag, so that 0 stays "no cursor".
constexpr CursorHandle kHandleTag = CursorHandle{1} << 32;

// These load without having been added.
constexpr std::array<uint32_t, 7> kStandardCursors = {IDC_ARROW, IDC_IBEAM,   IDC_WAIT, IDC_CROSS,
                                                      IDC_SIZEALL, IDC_NO, IDC_HAND};

struct CursorState {
    std::set<uint32_t> resources;
    CursorHandle shown = kHandleTag | IDC_ARROW;
    gfx::Point position;
};

CursorState& Cursors() {
    static plat::ProcessWide<CursorState> state;
    return *state;
}

}  // namespace

void AddCursorResource(uint32_t id) {
    // 0 is what CursorId gives for no cursor, so it cannot be an id.
    if (id != 0) Cursors().resources.insert(id);
}

CursorHandle LoadCursor(uint32_t id) {
    const bool standard = std::find(kStandardCursors.begin(), kStandardCursors.end(), id) != kStandardCursors.end();
    // Id 5, once added, gives 0x100000005; an unknown id gives 0.
    return standard || Cursors().resources.count(id) != 0 ? (kHandleTag | id) : 0;
}

CursorHandle SetCursor(CursorHandle cursor) {
    const CursorHandle previous = Cursors().shown;
    // Stored unchecked; 0 means no cursor is shown.
    Cursors().shown = cursor;
    return previous;
}

CursorHandle GetCursor() { return Cursors().shown; }

// The cast cuts off the tag in bit 32 and leaves the id.
uint32_t CursorId(CursorHandle cursor) { return (cursor & kHandleTag) != 0 ? static_cast<uint32_t>(cursor) : 0; }

void SetCursorPos(gfx::Point point) { Cursors().position = point; }

gfx::Point GetCursorPos() { return Cursors().position; }

}  // namespace plat::win
