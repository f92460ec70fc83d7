#pragma once
// The three compact view records of an older document layout, which the document settings
// stream still carries beside the full view-state record: the screen record (8 bytes: display
// switches, the image zoom as a zoom code, the draft zoom step), the grid record (26 bytes) and
// the flag record (16 bytes). Each is a run of 16-bit little-endian words. Packing reads the
// settings and changes nothing; unpacking writes only the fields its record carries. The
// records round their values (the draft zoom to three steps, the grid intervals to 4/10), so a
// reader that has the full view-state record prefers it.

#include <array>
#include <cstdint>
#include <span>

#include "control/view/panes/view_settings.h"

namespace vlk {

// The record tags in the document settings stream.
inline constexpr uint16_t kScreenRecordTag = 12369;
inline constexpr uint16_t kGridRecordTag = 12374;
inline constexpr uint16_t kFlagRecordTag = 12381;

inline constexpr size_t kScreenRecordSize = 8;
inline constexpr size_t kGridRecordSize = 26;
inline constexpr size_t kFlagRecordSize = 16;

using ScreenRecordBytes = std::array<uint8_t, kScreenRecordSize>;
using GridRecordBytes = std::array<uint8_t, kGridRecordSize>;
using FlagRecordBytes = std::array<uint8_t, kFlagRecordSize>;

// The 32-bit zoom code of the image block's zoom: the low half a zoom kind (0-12), the high half
// 361, or for kind 12 the zoom scaled by 78/100 (read back scaled by 100/78, rounded down). A
// custom zoom (code 0) is written as kind 12 only with `full` (a format that carries it), else as
// kind 7.
uint32_t ImageZoomCode(const CImageSettings& image, bool full);

// The screen record of the settings; `full` as for ImageZoomCode.
ScreenRecordBytes PackScreenRecord(const CViewSettings& settings, bool full);
// Applies a screen record; `full` also applies the indent, alignment and scroll-bar switches.
void UnpackScreenRecord(std::span<const uint8_t, kScreenRecordSize> bytes, bool full, CViewSettings& settings);

// The grid record of the settings' grid block. The snap divides are read back from the words
// they were written to (local-grid divides in word 6, grid divides in word 7).
GridRecordBytes PackGridRecord(const CGridSettings& grid);
void UnpackGridRecord(std::span<const uint8_t, kGridRecordSize> bytes, CGridSettings& grid);

// The flag record: the settings' third stream flag.
FlagRecordBytes PackFlagRecord(const CViewSettings& settings);
void UnpackFlagRecord(std::span<const uint8_t, kFlagRecordSize> bytes, CViewSettings& settings);

}  // namespace vlk
