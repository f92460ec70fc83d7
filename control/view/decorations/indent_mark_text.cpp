/*
 * Draws one indent mark with a text object that is prepared once and reused for each call. The
 * constructor fixes face, size and direction, and Draw changes just the colour before it selects
 * the font, so the alignment has to be set before Draw.
 */
#include "control/view/decorations/indent_mark_text.h"

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/char_look.h"
#include "control/view/decorations/deco_geometry.h"
#include "platform/text/text_services.h"

namespace vlk {

CIndentMarkText::CIndentMarkText(int32_t size, bool vertical) {
    static_cast<void>(text_.Init(0, size, 0));  // always 1
    plat::FontDescription description = EditMarkDescription();
    if (vertical) description.SetFaceName(plat::kEditMarkVerticalFaceName);
    text_.SetDescription(description);
    text_.SetSize(size, size);
    text_.SetVertical(vertical);
}

void CIndentMarkText::Draw(CRirCanvas& canvas, plat::gfx::Point at, char16_t code, plat::gfx::Colour colour) {
    text_.SetTextColor(colour);
    if (canvas.SelectFont(text_, false) == 0) return;
    {
        // The inner block ends the mode scope before PopFont, so mode and font are undone in the
        // reverse order of their setting.
        const CanvasModeScope mode(canvas, kCopyTransparent, false);
        const char16_t codes[1] = {code};
        // Drawing reports nothing a caller could act on.
        static_cast<void>(canvas.TextOut(at.x, at.y, 0, nullptr, std::u16string_view(codes, 1), {}, {}, 0, true));
    }
    static_cast<void>(canvas.PopFont(false));
}

}  // namespace vlk
