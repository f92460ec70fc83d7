/*
 * Lays out the collection's windows in a fixed frame as a cascade, as rows or as columns. Arrange
 * first gathers the windows that are not minimised, then gives each a rectangle worked out from
 * its position in that list and the list's length, through the window's own Place.
 */
#include <cstdint>
#include <vector>

#include "common/runtime/macro_error.h"
#include "host/objects/window_object.h"
#include "host/objects/windows_collection.h"

namespace khost {
namespace {

// The host's frame, which arranged windows share.
constexpr int32_t kFrameWidth = 1024;
constexpr int32_t kFrameHeight = 768;
constexpr int32_t kCascadeStep = 24;

enum Arrangement : int32_t { kCascade = 0, kRows = 1, kColumns = 2 };

}  // namespace

void CWindowsCollection::Arrange(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t kind = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // The kind is checked before a window moves, so a bad one changes nothing.
    if (kind < kCascade || kind > kColumns) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    std::vector<CWindowObject*> shown;
    for (const auto& window : windows_) {
        auto* object = static_cast<CWindowObject*>(window->GetOuterObject());
        // Minimised windows take no share of the frame and stay minimised, whereas Place would
        // make them normal.
        if (object->GetPlacement().state != CWindowObject::kStateMinimised) shown.push_back(object);
    }
    const auto count = static_cast<int32_t>(shown.size());
    // With no window to show the loop does not run, so the divisions by count never meet zero.
    for (int32_t i = 0; i < count; ++i) {
        CWindowObject& window = *shown[static_cast<size_t>(i)];
        switch (kind) {
            case kCascade:
                // Each window is 682 by 512, and the third one (i = 2) starts at 48, 48.
                window.Place(kCascadeStep * i, kCascadeStep * i, kFrameWidth * 2 / 3, kFrameHeight * 2 / 3);
                break;
            case kRows:
                // Multiplying before dividing keeps the rounding from adding up: five windows
                // start at 0, 153, 307, 460 and 614, each 153 high.
                window.Place(0, kFrameHeight * i / count, kFrameWidth, kFrameHeight / count);
                break;
            default:
                window.Place(kFrameWidth * i / count, 0, kFrameWidth / count, kFrameHeight);
                break;
        }
    }
}

}  // namespace khost
