/*
 * Layers the decorations of one character: the chain's slots are the base and each source merged
 * later can overwrite what earlier ones set, so the order of the merges is the order of
 * precedence; a break character skips the layers and starts from cleared decorations.
 */
#include "control/styles/char_decorations.h"

#include "control/styles/style_char_format.h"

namespace vlk {

namespace {

bool HasOwnRecord(const CDecorationSources& sources) {
    return sources.Own != nullptr && !IsBlankTextRecord(*sources.Own);
}

CDecorations BreakCharDecorations(const CDecorationSources& sources) {
    CDecorations decorations;
    ClearDecorations(decorations);
    if (!HasOwnRecord(sources) || !IsDecoratedBreakField(sources.InnermostFieldKind)) return decorations;
    CDecorations own;
    ClearDecorations(own);
    // Merged into a scratch record first, so that its pattern and mark stay out of the result and
    // only the slots chosen below are copied.
    MergeCharRecordDecorations(own, *sources.Own);
    if ((sources.Own->Flags & CTextAttrRecord::kUnderLinePresent) != 0) decorations.UnderLine = own.UnderLine;
    if ((sources.Own->Flags & CTextAttrRecord::kStrikeThroughPresent) != 0) {
        decorations.StrikeThrough = own.StrikeThrough;
    }
    // No presence flag is tested for the colour: when the own record sets none, the cleared value
    // is copied.
    decorations.DecoColor = own.DecoColor;
    decorations.DecoColorCopy = own.DecoColorCopy;
    return decorations;
}

}  // namespace

CDecorations BuildCharDecorations(const CDecorations& chainSlots, const CDecorationSources& sources) {
    if (sources.BreakChar) return BreakCharDecorations(sources);
    CDecorations decorations = chainSlots;
    decorations.Mark = 0;
    if (sources.RunRecord != nullptr) {
        const CTextAttrRecord& run = *sources.RunRecord;
        // 255 and, for the colour, 0xFFFFFFFF mean unset and leave the chain's values standing.
        if (run.Pattern != 255) SplitPattern(run.Pattern, decorations.PatternNumber, decorations.PatternDensity);
        if (run.DecoColor != 0xFFFFFFFFu) {
            decorations.DecoColor = static_cast<int32_t>(run.DecoColor);
            decorations.DecoColorCopy = decorations.DecoColor;
        }
    }
    for (const CTextAttrRecord& field : sources.FieldsOutermostFirst) MergeCharRecordDecorations(decorations, field);
    if (sources.CharStyle != nullptr) MergeStyleDecorations(decorations, *sources.CharStyle);
    if (HasOwnRecord(sources)) MergeCharRecordDecorations(decorations, *sources.Own);
    return decorations;
}

}  // namespace vlk
