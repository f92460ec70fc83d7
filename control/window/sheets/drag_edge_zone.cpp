/*
 * Tells when a drag has rested long enough at a sheet's edge and moves the sheet that way. Track
 * classifies and times each point, and its answer is the zone that ScrollByEdgeZone takes; zero
 * means no scrolling in both.
 */
#include "control/window/sheets/drag_edge_zone.h"

#include "control/window/sheets/tile_sheet.h"
#include "platform/util/saturate.h"
#include "platform/win/system_settings.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kEdgeBorder = 11;
constexpr uint32_t kRestTime = 200;

// In a client 200 wide, x 10 is left, 11 to 188 are inside and 189 is right. Points outside the
// client count as edges too.
uint32_t ZoneOf(const plat::gfx::Rect& client, plat::gfx::Point point) {
    uint32_t zone = 0;
    if (point.x < client.left + kEdgeBorder) {
        zone |= drag_edge::kLeft;
    } else if (point.x >= client.right - kEdgeBorder) {
        zone |= drag_edge::kRight;
    }
    if (point.y < client.top + kEdgeBorder) {
        zone |= drag_edge::kTop;
    } else if (point.y >= client.bottom - kEdgeBorder) {
        zone |= drag_edge::kBottom;
    }
    return zone;
}

}  // namespace

uint32_t CDragEdgeZone::Track(const plat::gfx::Rect& client, plat::gfx::Point point) {
    const uint32_t zone = ZoneOf(client, point);
    if (zone != zone_) {
        // Timing starts only when the pointer comes to an edge from the inside.
        timing_ = zone_ == 0;
        since_ = plat::win::GetTickCount();
        zone_ = zone;
        return 0;
    }
    // The unsigned difference stays right when the tick count wraps. The start time is not
    // renewed, so further calls keep answering the zone.
    return zone_ != 0 && timing_ && plat::win::GetTickCount() - since_ > kRestTime ? zone_ : 0;
}

void CDragEdgeZone::Clear() {
    zone_ = 0;
    timing_ = false;
}

bool ScrollByEdgeZone(CTileSheet& sheet, uint32_t zone) {
    const auto client = plat::win::GetClientRect(sheet.GetHandle());
    if (!client || zone == 0) return false;
    const int64_t stepX = client->Width() / 4;
    const int64_t stepY = client->Height() / 4;
    const plat::gfx::Point origin = sheet.GetOrigin();
    int64_t x = origin.x;
    int64_t y = origin.y;
    if ((zone & drag_edge::kLeft) != 0) x -= stepX;
    if ((zone & drag_edge::kRight) != 0) x += stepX;
    if ((zone & drag_edge::kTop) != 0) y -= stepY;
    if ((zone & drag_edge::kBottom) != 0) y += stepY;
    const plat::gfx::Point wanted{plat::SaturateInt32(x), plat::SaturateInt32(y)};
    sheet.ScrollToSynced(wanted.x, wanted.y, 0, 1);
    // False when the sheet stopped short, as at the document's start.
    return sheet.GetOrigin() == wanted;
}

}  // namespace vlk
