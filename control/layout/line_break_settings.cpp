/*
 * Copies the breaking modes, hyphenation margin and character size of an area context into a plain
 * value, which the caller owns and which does not follow later changes in the context.
 */
#include "control/layout/line_break_settings.h"

#include "control/areas/text_area_context.h"

namespace vlk {

LineBreakSettings ReadLineBreakSettings(const CTextAreaContext& context) {
    LineBreakSettings settings;
    settings.ForbiddenMode = context.GetForbiddenMode().Value;
    settings.WordWrapMode = context.GetWordwrap().Value;
    settings.HangingMode = context.GetHangingMode().Value;
    settings.PackingMode = context.GetPackingMode().Value;
    settings.HyphenationMode = context.GetHyphenation().Value;
    settings.HyphenationZone = context.GetHyphenationMargin().Value;
    settings.CharSize = context.GetCharSize();
    return settings;
}

}  // namespace vlk
