/*
 * Describes the area format as data: one row per field with its offset, default and unset marker,
 * plus flags for fields that need special handling. Loading, storing, resetting, copying and
 * comparing an area format all walk this table, so a new field needs a row here as well as a
 * member in the struct. The mask above the table picks out, by those flags, the rows the area
 * comparison passes over. The unset column must agree with the markers the page layout overlays
 * test for.
 */
#pragma once
// The field table of the area format, shared by the records that hold area formats.

#include <array>

#include "control/styles/area_format.h"
#include "control/styles/record_field_table.h"

namespace vlk::area_format_fields {

// The fields that EqualAreaFormat leaves to other comparisons or ignores.
inline constexpr uint16_t kIgnoredByAreaComparison =
    kFontIdSlots | kDecorationValue | kLineBreakSwitch | kParenOverlapSwitch;

// Fixes the record type to CAreaFormat, so a row names only offset and member. The variable
// arguments carry the default, the unset marker and, where needed, the flags.
#define VLK_AREA_FIELD(offset, member, ...) VLK_RECORD_FIELD(CAreaFormat, offset, member, __VA_ARGS__)

// Read a row as offset, member, default, unset marker, flags. CharCount, for instance, sits at 22,
// defaults to 80 and is unset at 0x8000; byte 21 before it is padding and has no row. An array has
// a single row for all its entries. FontIds has -1 in both columns, so resetting to defaults and
// resetting to unset leave the same font ids.
inline constexpr auto kFields = std::to_array<RecordField>({
    VLK_AREA_FIELD(0, LineSpaceMode, 0, 0xFF),
    VLK_AREA_FIELD(4, LineSpace, 1000, 0x7FFFFFFF),
    VLK_AREA_FIELD(8, AreaFlag8, 1, 0xFF),
    VLK_AREA_FIELD(9, AreaFlag9, 1, 0xFF),
    VLK_AREA_FIELD(12, AreaValue12, 0, 0x7FFFFFFF),
    VLK_AREA_FIELD(16, AreaValue16, 0, 0x7FFFFFFF),
    VLK_AREA_FIELD(20, ColumnType, 0, 0xFF),
    VLK_AREA_FIELD(22, CharCount, 80, 0x8000),
    VLK_AREA_FIELD(24, AreaFlag24, 1, 0xFF),
    VLK_AREA_FIELD(28, AreaValues28, 0, 0x7FFFFFFF),
    VLK_AREA_FIELD(44, AreaFlag44, 0, 0xFF),
    VLK_AREA_FIELD(45, AreaFlag45, 0, 0xFF),
    VLK_AREA_FIELD(46, TabKinds, 0, 0xFF, kTabKindList),
    VLK_AREA_FIELD(78, TabCount, 0, 0xFF),
    VLK_AREA_FIELD(79, TabPosMode, 0, 0xFF),
    VLK_AREA_FIELD(80, TabPositions, 4, 0x7FFFFFFF, kTabPositionList | kSteppedDefault),
    VLK_AREA_FIELD(208, TabUnit, 0, 0xFF),
    VLK_AREA_FIELD(212, TabWidth, 8, 0x7FFFFFFF),
    VLK_AREA_FIELD(216, CharSize, 353, 0x7FFFFFFF),
    VLK_AREA_FIELD(220, FontIds, -1, -1, kFontIdSlots),
    VLK_AREA_FIELD(228, BasePosition, 0, 0xFF),
    VLK_AREA_FIELD(229, BaseShiftMode, 0, 0xFF),
    VLK_AREA_FIELD(230, BaseShift, 0, 0x8000),
    VLK_AREA_FIELD(232, CharSpaceMode, 0, 0xFF),
    VLK_AREA_FIELD(236, CharSpace, 300, 0x7FFFFFFF),
    VLK_AREA_FIELD(240, AreaFlag240, 0, 0xFF),
    VLK_AREA_FIELD(242, CharHRatio, 100, 0xFFFF),
    VLK_AREA_FIELD(244, CharVRatio, 100, 0xFFFF),
    VLK_AREA_FIELD(246, SlantHAngle, 0, 0x8000),
    VLK_AREA_FIELD(248, SlantVAngle, 0, 0x8000),
    VLK_AREA_FIELD(252, BoldEdge, 0, 0x7FFFFFFF),
    VLK_AREA_FIELD(256, OpenFaceEdge, 0, 0x7FFFFFFF),
    VLK_AREA_FIELD(260, OpenFacePattern, 0, 0xFFFFFFFF),
    VLK_AREA_FIELD(264, RotateAngle, 0, 0x8000),
    VLK_AREA_FIELD(266, Shadow, 0, 0xFFFF),
    VLK_AREA_FIELD(268, ShadowColor, 0x808080, 0xFFFFFFFF),
    VLK_AREA_FIELD(272, Reverse, 0, 0xFF),
    VLK_AREA_FIELD(273, UpperLine, 0, 0xFF),
    VLK_AREA_FIELD(276, UpperLineValue, 1000, 0x7FFFFFFF, kDecorationValue),
    VLK_AREA_FIELD(280, UnderLine, 0, 0xFF),
    VLK_AREA_FIELD(284, UnderLineValue, 1000, 0x7FFFFFFF, kDecorationValue),
    VLK_AREA_FIELD(288, StrikeThrough, 0, 0xFF),
    VLK_AREA_FIELD(292, StrikeThroughValue, 1000, 0x7FFFFFFF, kDecorationValue),
    VLK_AREA_FIELD(296, Pattern, 0, 0xFFFF),
    VLK_AREA_FIELD(300, PatternValue, 0, 0xFFFFFFFF),
    VLK_AREA_FIELD(304, CharBorder, 0, 0xFF),
    VLK_AREA_FIELD(308, CharBorderValue, 1000, 0x7FFFFFFF, kDecorationValue),
    VLK_AREA_FIELD(312, CharColor, 0, 0xFFFFFFFF),
    VLK_AREA_FIELD(316, DecoColor, 0, 0xFFFFFFFF),
    VLK_AREA_FIELD(320, AreaValue320, 1000, 0x7FFFFFFF),
    VLK_AREA_FIELD(324, AreaValue324, 0, 0x7FFFFFFF),
    VLK_AREA_FIELD(328, Abhesion, 1, 0xFF),
    VLK_AREA_FIELD(329, LineBreakFlag, 1, 0xFF, kLineBreakSwitch),
    VLK_AREA_FIELD(330, Hyphenation, 1, 0xFF),
    VLK_AREA_FIELD(331, LineJustify, 1, 0xFF),
    VLK_AREA_FIELD(332, Wordwrap, 1, 0xFF),
    VLK_AREA_FIELD(336, HyphenationMargin, 500, 0x7FFFFFFF),
    VLK_AREA_FIELD(340, AreaFlag340, 1, 0xFF),
    VLK_AREA_FIELD(341, JESpace, 1, 0xFF),
    VLK_AREA_FIELD(342, AreaFlag342, 0, 0xFF),
    VLK_AREA_FIELD(343, ForbiddenMode, 1, 0xFF),
    VLK_AREA_FIELD(344, HangingMode, 0, 0xFF),
    VLK_AREA_FIELD(345, PackingMode, 0, 0xFF),
    VLK_AREA_FIELD(346, ParenOverlap, 0, 0xFF, kParenOverlapSwitch),
    VLK_AREA_FIELD(347, AreaFlags347, 0, 0xFF),
});

#undef VLK_AREA_FIELD

// Stops the build if a row reaches past the record. The last row starts at 347 and holds five
// bytes, so it ends exactly at 352.
static_assert(record_fields::FieldsFitRecord(kFields, CAreaFormat::kSize));

}  // namespace vlk::area_format_fields
