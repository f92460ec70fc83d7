/*
 * Holds what one ruler cell shows, a number or an optional text, and passes redraw requests to the
 * bottom ruler's window. The setters redraw only for exactly 1, so several changes can be stored
 * with 0 and drawn once by the last.
 */
#include "control/window/tiles/ruler_element.h"

#include "control/window/sheets/tile_bottom_ruler.h"
#include "platform/win/window_object.h"

namespace vlk {

CRulerElement::CRulerElement(int32_t id, int32_t width, int32_t number, const plat::gfx::Font* font)
    : id_(id), width_(width), numberFlag_(1), number_(number), font_(font) {}

CRulerElement::CRulerElement(int32_t id, int32_t width, std::optional<std::u16string_view> text,
                             const plat::gfx::Font* font)
    : id_(id), width_(width), numberFlag_(0), font_(font) {
    // Copied, so the caller's characters need not outlive the constructor.
    if (text) text_ = std::u16string(*text);
}

void CRulerElement::Refresh() {
    // The owner is held by its window handle: a ruler that has gone is simply not found.
    if (auto* ruler = dynamic_cast<CTileBottomRuler*>(plat::win::WindowObject::FromHandle(ownerWindow_))) ruler->Refresh();
}

void CRulerElement::SetAlignment(int16_t alignment, int32_t redraw) {
    alignment_ = alignment;
    if (redraw == 1) Refresh();
}

void CRulerElement::SetNumber(int32_t number, int32_t redraw) {
    // Turns a text element into a number element: text and flag change together.
    text_.reset();
    number_ = number;
    numberFlag_ = 1;
    if (redraw == 1) Refresh();
}

}  // namespace vlk
