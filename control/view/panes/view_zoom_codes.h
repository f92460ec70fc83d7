#pragma once
// The zoom steps of the view settings: the zoom codes kept in the registry for the draft and
// the image views, the code a loaded draft zoom is given, and the steps an old-format draft
// zoom is written in. Zooms are per cent.

#include <cstdint>
#include <optional>

namespace vlk {

inline constexpr int32_t kDefaultZoom = 100;
// The zooms a view shows: the wheel's steps stop at these too.
inline constexpr int32_t kSmallestZoom = 25;
inline constexpr int32_t kMaxZoom = 800;

// A zoom from outside made usable: none or negative gives 100; a positive zoom is held within
// 25 and 800.
int32_t SaneZoom(int32_t zoom);

// The zoom of a draft registry code (100 to 109), nothing for any other code.
std::optional<int32_t> DraftRegistryZoom(int32_t code);
// The zoom of an image or print registry code (100 to 108), nothing for any other code.
std::optional<int32_t> ImageRegistryZoom(int32_t code);

// The draft zoom code that a zoom read from a document stands for (0 for a zoom of its own),
// and the zoom it is shown at (66 for the old 67).
struct LoadedDraftZoom {
    int32_t code;
    int32_t zoom;
};
LoadedDraftZoom DraftZoomAfterLoad(int32_t zoom);

// The step of an old-format document that a draft zoom is written as.
int32_t OldFormatDraftZoom(int32_t zoom);

}  // namespace vlk
