// The tile's position tip: the rows and columns a ruler drag has moved by, beside the pointer.

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "control/window/tiles/tile_child.h"
#include "platform/win/windows.h"

namespace vlk {

void CTileChild::ShowPositionTip(int32_t kind, int32_t value, int32_t second) {
    const std::optional<std::u16string> text =
        PositionTipText(kind, static_cast<uint32_t>(value), static_cast<uint32_t>(second));
    if (!text) {
        positionTip_.reset();
        return;
    }
    try {
        if (positionTip_ == nullptr) {
            const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(GetHandle());
            if (!client) return;
            positionTip_ = std::make_unique<CPositionTip>(GetHandle(), *client);
        }
        positionTip_->SetText(*text);
    } catch (const std::bad_alloc&) {
        // The drag goes on without its tip.
        positionTip_.reset();
    }
}

}  // namespace vlk
