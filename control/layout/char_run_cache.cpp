/*
 * Reads ahead over the visible characters of a line and keeps each one's position, code, font and
 * width, so that widths are asked for whole runs of one font. StartLine empties the record and
 * sets how far fills may reach; Fill then walks the positions, picks a font for each and has the
 * widths measured. IndexOf and Advance move a current entry through the result. The walk stores
 * strictly rising positions, which the lookups depend on. The state lives in the table's record,
 * not in the operating object.
 */
#include "control/layout/char_run_cache.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/text/char_width_class.h"

namespace vlk {

namespace {

// The size of the stack buffers for one width request; a run of 150 characters goes out as 64, 64
// and 22.
constexpr size_t kWidthChunk = 64;
// What a fill takes beyond the length of the line before (the line break looks a few
// characters ahead), and the least it takes.
constexpr int32_t kFillMargin = 8;
constexpr int32_t kLeastFill = 16;

// A fill's own entry for a code: its font and whether it stands in the base format.
void SetEntryFont(CALineRunEntry& entry, const CALineCharFormat& format, IMeasureContext& context) {
    // A format marked for all characters overrides local attributes, so the context is not even
    // asked about them.
    if (!format.UseForAll && context.HasLocalAttributes(entry.Pos)) {
        entry.FontId = context.LocalFontAt(entry.Pos);
        entry.BaseFormat = 0;
        return;
    }
    entry.FontId = FormatFontFor(format, context, entry.Code);
    entry.BaseFormat = 1;
}

// The cell width of a code that no font measured.
int32_t CellWidthOf(char16_t code) { return plat::IsFullWidthCode(code) ? plat::kFullCell : plat::kHalfCell; }

}  // namespace

int16_t FormatFontFor(const CALineCharFormat& format, IMeasureContext& context, char16_t code) {
    if (format.FixedFont) return format.FontId;
    // The slot comes from the context and is clamped, so that an answer out of range cannot index
    // outside the font array.
    const int32_t slot = std::clamp(context.FontSlot(code), 0, CALineCharFormat::kSlotCount - 1);
    return format.FontBySlot[slot];
}

int16_t FontForScript(const CALineCharFormat& format, IMeasureContext& context, char16_t code) {
    // A negative id means that no font is in force, and the code's slot decides.
    if (format.FontId >= 0 && context.FontCoversCode(format.FontId, code)) return format.FontId;
    const int32_t slot = std::clamp(context.FontSlot(code), 0, CALineCharFormat::kSlotCount - 1);
    return format.FontBySlot[slot];
}

plat::TextDirection MeasuringDirection(const CALineTableFields& table, IMeasureContext& context) {
    const bool vertical = context.Direction() == plat::TextDirection::kVertical;
    // The two conditions cancel out: a vertical box with OtherDirection set measures horizontally,
    // a horizontal one vertically.
    return vertical != (table.ModeFlags.OtherDirection != 0) ? plat::TextDirection::kVertical
                                                             : plat::TextDirection::kHorizontal;
}

int32_t SelectFontInto(CTextMeasuringDevice& device, CMeasuringDevice& devices, IMeasureContext& context,
                       int16_t fontId) {
    if (device.SelectedFontId() == fontId) return 1;
    plat::FontDescription description;
    if (context.DescribeFont(fontId, description) && device.SelectFont(fontId, description)) return 1;
    // Reached when the id has no description or its font could not be selected; the reference font
    // goes in under the same id.
    return device.SelectFont(fontId, devices.GetReferenceFont());
}

// Tests the range only. With entries at 5, 6 and 9, position 7 counts as contained although
// IndexOf(7) gives -1, because the walk skipped it.
bool CCharRunCache::Contains(int32_t pos) const {
    return cache_.Count > 0 && cache_.Entries[0].Pos <= pos && pos <= cache_.Entries[cache_.Count - 1].Pos;
}

int32_t CCharRunCache::IndexOf(int32_t pos) {
    if (cache_.Count <= 0) return -1;
    // The search starts at the current entry because lookups mostly move by little; the clamp
    // turns a current index of -1 into 0.
    int32_t index = std::clamp(cache_.CurrentIndex, 0, cache_.Count - 1);
    const int32_t step = cache_.Entries[index].Pos <= pos ? 1 : -1;
    for (; index >= 0 && index < cache_.Count; index += step) {
        const int32_t at = cache_.Entries[index].Pos;
        if (at == pos) {
            SetCurrent(index);
            return index;
        }
        // Positions rise with the index, so once the walk has passed pos no later entry can match.
        // Looking for 7 backwards from 9 among 5, 6 and 9 stops at 6.
        if ((step > 0) == (at > pos)) break;
    }
    return -1;
}

void CCharRunCache::Advance() {
    // On the last entry nothing moves, so Current() does not become null at the end of the run.
    if (cache_.CurrentIndex + 1 < cache_.Count) SetCurrent(cache_.CurrentIndex + 1);
}

void CCharRunCache::Clear() {
    cache_.Count = 0;
    SetCurrent(-1);
}

void CCharRunCache::StartLine(int32_t pos) {
    Clear();
    // A line laid out again from its own start keeps the length it learnt, and so does a line
    // further on than a fill holds: that step is no line's length but a jump to a line elsewhere.
    if (cache_.LineStart >= 0 && pos > cache_.LineStart) {
        const int64_t ahead = int64_t{pos} - cache_.LineStart + kFillMargin;
        if (ahead < static_cast<int64_t>(cache_.Entries.size())) {
            // A line from 100 followed by one at 130 gives 30 + 8 = 38 entries; a next line at 103
            // would give 11 and is raised to 16.
            cache_.FillAhead = static_cast<int32_t>(std::max<int64_t>(ahead, kLeastFill));
        }
    }
    cache_.LineStart = pos;
}

// Checks the index against Count, so Count must be up to date before this is called; otherwise the
// pointer could name a forgotten entry or stay null.
void CCharRunCache::SetCurrent(int32_t index) {
    cache_.CurrentIndex = index;
    cache_.Current = index >= 0 && index < cache_.Count ? &cache_.Entries[index] : nullptr;
}

void CCharRunCache::Fill(int32_t pos, CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices) {
    Clear();
    const int32_t room = static_cast<int32_t>(cache_.Entries.size()) - 1;
    const int32_t limit = cache_.FillAhead > 0 ? std::min(room, cache_.FillAhead) : room;
    // Without room or a character format the cache stays empty, with no current entry.
    if (limit <= 0 || table.CharFormat == nullptr) return;
    const int32_t draftWas = table.ModeFlags.Draft;
    // The draft flag and the marker hold for the walk only and are put back before the widths are
    // measured; a return added in between would leave both changed in the table.
    table.ModeFlags.Draft = 1;
    context.SaveModeBits();
    const CALineCharFormat& format = *table.CharFormat;
    // ValidThrough itself is excluded, so a fill starting there stays empty.
    for (int32_t at = pos; cache_.Count < limit && at >= 0 && at < cache_.ValidThrough;) {
        const char16_t code = context.CodeAt(at);
        // A line break is taken like an ordinary character and the walk goes on; the other
        // line-ending codes stop it.
        const bool stops = layout_code::EndsLine(code) && code != layout_code::kLineBreak;
        // A stopping code behind other characters is left for the next fill, which then holds it
        // alone: "ab" and a paragraph end take two fills. A cell marker is not stored even in
        // first place, which leaves the cache empty.
        if ((stops && cache_.Count > 0) || context.IsCellMarker(at)) break;
        CALineRunEntry& entry = cache_.Entries[cache_.Count++];
        entry = CALineRunEntry{at, code, 0, 0, 0};
        SetEntryFont(entry, format, context);
        const int32_t next = context.NextVisiblePosition(at);
        if (stops || next <= at) break;  // a walker that does not move on ends the fill too
        at = next;
    }
    context.RestoreModeBits();
    table.ModeFlags.Draft = draftWas;
    if (cache_.Count == 1 && layout_code::EndsLine(cache_.Entries[0].Code)) {
        // A line-ending code on its own gets one full cell without a font being selected or
        // measured.
        cache_.Entries[0].Width = plat::kFullCell;
    } else {
        MeasureRunWidths(table, context, devices);
    }
    SetCurrent(cache_.Count > 0 ? 0 : -1);
}

void CCharRunCache::MeasureRunWidths(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices) {
    // One device serves the whole cache, as the direction cannot change within a fill.
    CTextMeasuringDevice& device = devices.Get(MeasuringDirection(table, context));
    std::array<char16_t, kWidthChunk> codes;
    std::array<int32_t, kWidthChunk> widths;
    for (int32_t start = 0; start < cache_.Count;) {
        const int16_t font = cache_.Entries[start].FontId;
        int32_t end = start + 1;
        while (end < cache_.Count && cache_.Entries[end].FontId == font) ++end;
        // Selected once per run, since all its chunks share the font. A failure does not end the
        // measuring: the entries below fall back to cell widths.
        const bool selected = SelectFontInto(device, devices, context, font) != 0;
        for (int32_t chunk = start; chunk < end; chunk += kWidthChunk) {
            const size_t count = std::min<size_t>(kWidthChunk, end - chunk);
            for (size_t i = 0; i < count; ++i) codes[i] = cache_.Entries[chunk + i].Code;
            const bool measured =
                selected && device.MeasureWidths(std::u16string_view(codes.data(), count), std::span(widths.data(), count));
            for (size_t i = 0; i < count; ++i) {
                CALineRunEntry& entry = cache_.Entries[chunk + i];
                const int32_t external = context.ExternalCharWidth(font, entry.Code);
                // An external width of 0 or more wins, then the measured one, then a full or half
                // cell by the code's class, so every entry ends with a width even when the device
                // fails.
                entry.Width = external >= 0 ? external : measured ? widths[i] : CellWidthOf(entry.Code);
            }
        }
        start = end;
    }
}

}  // namespace vlk
