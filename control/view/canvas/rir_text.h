#pragma once
// The text object: a font description with its size, alignment, writing direction, colours and
// effects, from which a canvas makes the font it draws with. It is the CRirTextObject a canvas
// selects (SelectFont, SelectFontByKey); every setter keeps that object in step.

#include <cstdint>

#include "control/view/canvas/rir_attributes.h"
#include "platform/gfx/gdi_objects.h"
#include "platform/text/font_description.h"

namespace vlk {

// Face kinds of InitFont.
constexpr int32_t kTextFaceSerif = 0;              // "ＭＳ 明朝"
constexpr int32_t kTextFaceProportionalSans = 1;  // "ＭＳ Ｐゴシック"

class CRirText : public CRirTextObject {
public:
    CRirText();

    // Fills the description from the text services' default, sets the face of the kind (other
    // kinds keep the face), stores value as the character size (height and width), marks the
    // font as set and resets the colours: text 0, background 0xFFFFFF. Returns 1.
    int32_t InitFont(int32_t fontKind, int32_t value);
    // InitFont with the serif face and size as height and width; value is kept in a further
    // word (Value()). The first argument is not used. Returns 1.
    int32_t Init(int32_t unused, int32_t size, int32_t value);
    // The whole description (face, style, turn, weight); sizes come from it when not 0.
    void SetDescription(const plat::FontDescription& description);
    const plat::FontDescription& Description() const { return description_; }
    // Character height and full-width character width, logical units.
    void SetSize(int32_t height, int32_t width);
    // Text alignment bits (plat::gfx::text_align).
    void SetAlignment(uint32_t flags);
    uint32_t Alignment() const { return font.alignment; }
    // The font flag word; its bit 1 sets vertical text. The other bits are kept (FontFlag()).
    void SetFontFlag(int32_t value);
    int32_t FontFlag() const { return fontFlag_; }
    void SetVertical(bool vertical) { SetFontFlag(vertical ? 1 : 0); }
    bool IsVertical() const { return font.vertical; }
    void SetTextColor(plat::gfx::Colour colour);
    void SetBackColor(plat::gfx::Colour colour);
    void SetEffects(const plat::gfx::TextEffects& effects);
    // Runs setters (called with this text) and makes font and state once at the end.
    template <typename Setters>
    void Update(Setters&& setters) {
        deferred_ = true;
        setters(*this);
        deferred_ = false;
        Rebuild();
    }
    bool IsSet() const { return set_; }
    int32_t Value() const { return value_; }

private:
    // Makes font and state from the description and the other fields.
    void Rebuild();

    plat::FontDescription description_;
    bool set_ = false;
    bool deferred_ = false;  // within Update: the setters leave the rebuild to its end
    int32_t fontFlag_ = 0;
    int32_t value_ = 0;
};

}  // namespace vlk
