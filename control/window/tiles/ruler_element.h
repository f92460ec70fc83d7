#pragma once
// One cell of a tile's bottom ruler: a number or a text of a width, with its alignment and
// frame style. The tile keeps the list; the bottom ruler draws the cells.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/gdi_objects.h"
#include "platform/win/messages.h"

namespace vlk {

class CRulerElement {
public:
    // A number element (the number flag set, no text).
    CRulerElement(int32_t id, int32_t width, int32_t number, const plat::gfx::Font* font);
    // A text element; no text stays no text.
    CRulerElement(int32_t id, int32_t width, std::optional<std::u16string_view> text, const plat::gfx::Font* font);
    virtual ~CRulerElement() = default;
    CRulerElement(const CRulerElement&) = delete;
    CRulerElement& operator=(const CRulerElement&) = delete;

    // Asks the owner window (the bottom ruler) to redraw its elements; nothing without one.
    virtual void Refresh();
    // Stores the alignment; redraws when `redraw` is 1.
    void SetAlignment(int16_t alignment, int32_t redraw);
    // Stores the number; redraws when `redraw` is 1.
    void SetNumber(int32_t number, int32_t redraw);

    int32_t GetId() const { return id_; }
    int32_t GetWidth() const { return width_; }
    bool ShowsNumber() const { return numberFlag_ != 0; }
    const std::optional<std::u16string>& GetText() const { return text_; }
    int32_t GetNumber() const { return number_; }
    int16_t GetAlignment() const { return alignment_; }
    int16_t GetFrameStyle() const { return frameStyle_; }
    plat::win::WindowHandle GetOwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(plat::win::WindowHandle window) { ownerWindow_ = window; }
    const plat::gfx::Font* GetFont() const { return font_; }

private:
    int32_t id_;
    int32_t width_;
    int32_t numberFlag_;
    std::optional<std::u16string> text_;
    int32_t number_ = 0;
    int16_t alignment_ = 0;
    int16_t frameStyle_ = 3;
    plat::win::WindowHandle ownerWindow_ = 0;  // the tile's bottom ruler; not owned
    const plat::gfx::Font* font_;              // not owned
};

}  // namespace vlk
