/*
 * Keeps bitmaps and palettes as immutable shared objects in one process-wide table, addressed by
 * handles. Adding checks the data and moves it into the table, with 0 reporting failure. Lookups
 * and duplicates share ownership of the stored object, so neither copies pixels or entries.
 */
#include "platform/gfx/device_bitmap.h"

#include <variant>

#include "platform/util/handle_table.h"
#include "platform/util/process_wide.h"

namespace plat::gfx {
namespace {

using GdiPicture = std::variant<std::shared_ptr<const ImagePixels>, std::shared_ptr<const PaletteEntries>>;

HandleTable<GdiPicture>& Objects() {
    static ProcessWide<HandleTable<GdiPicture>> table;
    return *table;
}

// A handle of the other kind gives null. The pointer is copied out, so the object outlives a later
// removal of its handle.
template <class T>
std::shared_ptr<const T> Get(GdiPictureHandle handle) {
    return Objects().With(handle, std::shared_ptr<const T>{}, [](const GdiPicture& object) {
        const auto* held = std::get_if<std::shared_ptr<const T>>(&object);
        return held != nullptr ? *held : std::shared_ptr<const T>{};
    });
}

}  // namespace

GdiPictureHandle AddBitmap(ImagePixels pixels) {
    // A 3 by 2 bitmap must bring exactly 6 pixels; the sides are converted before multiplying, so
    // the product is formed in size_t.
    if (pixels.width < 1 || pixels.height < 1 ||
        pixels.rgb.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height)) {
        return 0;
    }
    try {
        return Objects().Add(std::make_shared<const ImagePixels>(std::move(pixels)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::shared_ptr<const ImagePixels> GetBitmap(GdiPictureHandle bitmap) { return Get<ImagePixels>(bitmap); }

GdiPictureHandle AddPalette(PaletteEntries entries) {
    if (entries.empty()) return 0;
    try {
        return Objects().Add(std::make_shared<const PaletteEntries>(std::move(entries)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

std::shared_ptr<const PaletteEntries> GetPalette(GdiPictureHandle palette) { return Get<PaletteEntries>(palette); }

GdiPictureHandle DuplicateGdiPicture(GdiPictureHandle handle) {
    // The object is immutable: the new handle shares it.
    const GdiPicture object = Objects().With(handle, GdiPicture{}, [](const GdiPicture& held) { return held; });
    // The fallback GdiPicture{} holds a null bitmap pointer, so one null test on whichever
    // alternative is held detects it.
    const bool live = std::visit([](const auto& held) { return held != nullptr; }, object);
    return live ? Objects().Add(object) : 0;
}

bool DeleteGdiPicture(GdiPictureHandle handle) { return Objects().Remove(handle); }

size_t LiveGdiPictureCount() { return Objects().Count(); }

}  // namespace plat::gfx
