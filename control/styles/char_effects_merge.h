#pragma once
// The effects fields that area formats, the document body format and text-layout styles share
// under the same names, merged into a CCharEffects: each at its unset marker changes nothing.

#include <cstdint>

#include "control/textstore/char_format.h"

namespace vlk {

enum class EffectsColor { kSkip, kTake };

template <class Source>
void MergeEffectFields(CCharEffects& effects, const Source& source, EffectsColor color) {
    if (source.SlantHAngle != INT16_MIN) effects.SlantHAngle = source.SlantHAngle * 10;
    if (source.SlantVAngle != INT16_MIN) effects.SlantVAngle = source.SlantVAngle * 10;
    if (source.BoldEdge != INT32_MAX) effects.BoldEdge = source.BoldEdge;
    if (source.OpenFaceEdge != INT32_MAX) effects.OpenFaceEdge = source.OpenFaceEdge;
    if (source.OpenFacePattern != UINT32_MAX) {
        effects.OpenFacePattern = EffectsPatternValue(static_cast<int32_t>(source.OpenFacePattern & 0xFFFF));
    }
    if (color == EffectsColor::kTake && source.CharColor != UINT32_MAX) {
        effects.CharColor = static_cast<int32_t>(source.CharColor);
    }
    if (source.Shadow != 0xFFFF) effects.Shadow = source.Shadow;
    if (source.ShadowColor != UINT32_MAX) effects.ShadowColor = static_cast<int32_t>(source.ShadowColor);
}

}  // namespace vlk
