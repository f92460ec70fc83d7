#pragma once
// The character-run cache of a line table: the codes, fonts and glyph widths (in 1024ths of
// the character size) of the visible positions ahead of the measurement, filled a run at a
// time so that glyph widths are asked for a run of equal font at once.

#include <cstdint>

#include "control/layout/line_records.h"
#include "control/layout/measure_context.h"
#include "control/layout/measuring_devices.h"

namespace vlk {

// The font that draws a code in a character format: the format's font when it is fixed, else
// its font of the code's slot.
int16_t FormatFontFor(const CALineCharFormat& format, IMeasureContext& context, char16_t code);
// The font that draws a code where a font is in force: that font when it covers the code's
// script, else the format's font of the code's slot.
int16_t FontForScript(const CALineCharFormat& format, IMeasureContext& context, char16_t code);

// Operations on a table's run cache; the cache record stays the table's.
class CCharRunCache {
public:
    explicit CCharRunCache(CALineRunCache& cache) : cache_(cache) {}

    // Whether pos lies between the first and the last entry's position.
    bool Contains(int32_t pos) const;
    // Moves the current entry forwards or backwards to the entry of pos and answers its index;
    // -1, with the current entry unchanged, when no entry has that position.
    int32_t IndexOf(int32_t pos);
    // Moves the current entry one on when another follows.
    void Advance();
    // The current entry; null when there is none.
    const CALineRunEntry* Current() const { return cache_.Current; }
    // Forgets every entry.
    void Clear();
    // Forgets every entry as a line starting at pos begins, and lets the fills of that line run
    // only a little past the length of the line before it: lines of a paragraph are mostly of
    // one length, and a fill that runs to the paragraph's end measures again what the next lines
    // measure for themselves.
    void StartLine(int32_t pos);

    // Fills the cache from pos: one entry per visible position, up to the position the cache
    // may be filled to, a break code (alone in its own fill), a ruled-table cell marker, or
    // capacity - 1 entries (fewer after StartLine); then the widths. The current entry becomes entry 0.
    void Fill(int32_t pos, CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices);

private:
    void MeasureRunWidths(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices);
    void SetCurrent(int32_t index);

    CALineRunCache& cache_;
};

// The direction a line's glyphs are measured in: the box's, turned while an inline group is
// laid out in the other direction.
plat::TextDirection MeasuringDirection(const CALineTableFields& table, IMeasureContext& context);

// Selects the font id into the device: its description, or the reference font when it names
// none. 1 when selected.
[[nodiscard]] int32_t SelectFontInto(CTextMeasuringDevice& device, CMeasuringDevice& devices, IMeasureContext& context,
                                     int16_t fontId);

}  // namespace vlk
