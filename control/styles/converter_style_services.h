#pragma once
// Style services for the record-stream converters and the native loaders: the character pitch
// of a layout's body, the font quads of a converter's font settings, the display preset, and
// the native style streams a converter writes from its own records ("DocumentViewStyles"'s
// layout record, "PageLayoutStyle" from a list of page styles).

#include <cstdint>
#include <span>

#include "control/styles/doc_page_layout.h"
#include "control/styles/style_entries.h"

namespace plat {
class IStream;
}

namespace vlk {

// The character pitch of the layout's body: with ColumnType 1 half the character width (the
// size scaled by CharHRatio) plus the spacing (absolute, or relative in 1/1024 of the width,
// halved); else the line length over CharCount (0 when that is 0). Divisions truncate. 1.
int32_t CharPitchOf(const CDocPageLayout& layout, int32_t lineLength, int32_t& outPitch);

// A font quad: Japanese, kana, roman, numeric font ids.
using FontQuad = int16_t[4];
// A converter's font settings: modes for the Japanese, roman and numeric slots and the font
// values of the Japanese and roman slots. Mode 3 takes the Japanese font.
struct ConverterFontSettings {
    int32_t modes[3] = {0, 0, 0};
    int16_t values[2] = {-1, -1};
};
void FontQuadFromSettings(const ConverterFontSettings& settings, FontQuad& outQuad);
// Laid over an existing quad: modes 0 and 2 keep a slot.
void MergeFontQuad(FontQuad& quad, const ConverterFontSettings& settings);

// The display preset: fourteen 32-bit values.
using DisplayPresetRecord = uint32_t[14];
// Index 0: 0, 0 and zeros (1). Other indexes: 450, 200 and the preset scaled by the scale's
// values 0 and 1 (per mille) with the scale's value 8; 1 for index 1, 0 above.
int32_t GetDisplayPreset(int32_t index, const DisplayPresetRecord& scale, int32_t& outFirst, int32_t& outSecond,
                         DisplayPresetRecord& outRecord);

// Makes the nine decoration records of layout invisible and writes it as record 0x1000 (its own
// sections and decoration records, format 6) at the stream's position: 1 with the encoded
// length (0 and nothing written for an empty encoding), -3 when writing fails.
[[nodiscard]] int32_t WriteDocLayoutRecord(plat::IStream* stream, CDocPageLayout& layout, uint32_t& outLength);

// Writes the page styles of a converter into a created "PageLayoutStyle" stream, entry k in
// segment k + 3, with the version segment and the name index (no header texts): 1 with the sum
// of the record sizes; -3 when a write fails. An empty list writes nothing.
[[nodiscard]] int32_t SavePageStyleList(plat::IStream* stream, std::span<const CPageStyleEntry* const> list,
                                        uint32_t& outTotal);

}  // namespace vlk
