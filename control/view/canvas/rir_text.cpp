/*
 * Keeps a font description and the font record derived from it in step, together with the stored
 * state words a canvas selects. Setters change either the description or the font record directly,
 * then call Rebuild, which copies the description over the record and stores the state afresh.
 * Inside Update that call returns early, so a batch of setters costs one rebuild.
 */
#include "control/view/canvas/rir_text.h"

#include "platform/gfx/text_state.h"
#include "platform/text/text_services.h"

namespace vlk {

namespace {

constexpr std::u16string_view kSerifFace = u"ＭＳ 明朝";
constexpr std::u16string_view kProportionalSansFace = u"ＭＳ Ｐゴシック";

}  // namespace

CRirText::CRirText() { Rebuild(); }

int32_t CRirText::InitFont(int32_t fontKind, int32_t value) {
    // The old face is saved before the default description overwrites it, so that other face kinds
    // can put it back.
    const std::u16string face(description_.FaceName());
    description_ = plat::DefaultTextFontDescription();
    if (fontKind == kTextFaceSerif) {
        description_.SetFaceName(kSerifFace);
    } else if (fontKind == kTextFaceProportionalSans) {
        description_.SetFaceName(kProportionalSansFace);
    } else {
        description_.SetFaceName(face);
    }
    description_.height = value;
    description_.width = value;
    set_ = true;
    // Only the colours are reset; alignment, vertical writing and effects keep their earlier
    // values.
    font.textColour = 0;
    font.backColour = 0xFFFFFF;
    Rebuild();
    return 1;
}

int32_t CRirText::Init(int32_t /*unused*/, int32_t size, int32_t value) {
    InitFont(kTextFaceSerif, size);
    value_ = value;
    return 1;
}

void CRirText::SetDescription(const plat::FontDescription& description) {
    description_ = description;
    set_ = true;
    Rebuild();
}

void CRirText::SetSize(int32_t height, int32_t width) {
    description_.height = height;
    description_.width = width;
    Rebuild();
}

void CRirText::SetAlignment(uint32_t flags) {
    font.alignment = flags;
    Rebuild();
}

void CRirText::SetFontFlag(int32_t value) {
    fontFlag_ = value;
    // A flag of 3 gives vertical text and 2 does not, as only the lowest bit is tested.
    font.vertical = (value & 1) != 0;
    Rebuild();
}

void CRirText::SetTextColor(plat::gfx::Colour colour) {
    font.textColour = colour & 0xFFFFFF;
    Rebuild();
}

void CRirText::SetBackColor(plat::gfx::Colour colour) {
    font.backColour = colour & 0xFFFFFF;
    Rebuild();
}

void CRirText::SetEffects(const plat::gfx::TextEffects& effects) {
    font.effects = effects;
    Rebuild();
}

void CRirText::Rebuild() {
    if (deferred_) return;
    font.face = std::u16string(description_.FaceName());
    font.height = description_.height;
    // Equal height and width are stored as width 0: 200 by 200 gives 0, while 200 by 100 keeps
    // 100.
    font.width = description_.width == description_.height ? 0 : description_.width;
    font.escapement = description_.escapement;
    font.weight = description_.weight != 0 ? description_.weight : plat::kRegularWeight;
    font.italic = description_.italic != 0;
    font.underline = description_.underline != 0;
    font.strikeOut = description_.strikeOut != 0;
    font.charset = description_.charSet;
    // Has to come last, since the state is computed from the font fields filled above.
    const plat::gfx::TextStateImage image = plat::gfx::StoreTextState(font);
    state.words = image.words;
    state.block4 = image.record;
    state.block5 = image.effects;
}

}  // namespace vlk
