/*
 * Translates between gallery numbers, names, icons and chart formats by means of one constant
 * table, and passes the chosen format to a chart. The lookups go through GalleryOf, which turns a
 * number from a macro into a table row or null, so each procedure decides for itself what an
 * unknown number gives. Applying a gallery first maps the icon position to a format, because the
 * icons are not in format order. The type list and the axis names do not use this table: they come
 * from the chart type table and from the axis object.
 */
#include "library/chart/chart_galleries.h"

#include <array>
#include <string>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "library/chart/chart_element_access.h"
#include "library/chart/chart_type_table.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

struct Gallery {
    std::u16string_view name;
    int32_t firstIcon;
    int32_t lastIcon;
    // A gallery with fewer than twelve icons leaves the rest of the array at 0; IconCount keeps
    // lookups away from those entries.
    std::array<int8_t, 12> formats;  // by icon position from 1; as many as the gallery has icons
};

// The row order is the gallery number less one, so rows cannot be moved without changing the
// numbers macros use. Icon ranges follow each other without a gap from 16 to 102, and each row
// needs as many formats as its range has icons: 16 to 25 takes ten.
constexpr std::array<Gallery, kGalleryCount> kGalleries{{
    {u"棒", 16, 25, {1, 10, 4, 13, 7, 15, 3, 11, 5, 14}},
    {u"折線", 26, 33, {3, 9, 5, 11, 4, 10, 6, 12}},
    {u"面", 34, 41, {1, 5, 2, 6, 3, 7, 4, 8}},
    {u"円", 42, 48, {1, 4, 2, 3, 5, 8, 6}},
    {u"ﾄﾞｰﾅﾂ", 49, 55, {1, 4, 2, 3, 5, 8, 6}},
    {u"ﾚｰﾀﾞｰﾁｬｰﾄ", 56, 61, {1, 2, 3, 4, 5, 6}},
    {u"XY", 62, 67, {1, 2, 3, 4, 6, 7}},
    {u"XYZ", 68, 71, {1, 2, 3, 4}},
    {u"箱ひげ", 72, 72, {1}},
    {u"度数分布", 73, 73, {1}},
    {u"株価", 74, 77, {1, 2, 3, 4}},
    {u"3D", 78, 81, {1, 2, 3, 4}},
    {u"複合", 82, 90, {4, 1, 2, 6, 8, 3, 5, 7, 9}},
    {u"絵", 91, 102, {2, 8, 4, 10, 6, 12, 1, 7, 3, 9, 5, 11}},
}};

const Gallery* GalleryOf(int32_t number) {
    return number >= 1 && number <= kGalleryCount ? &kGalleries[static_cast<size_t>(number - 1)] : nullptr;
}

int32_t IconCount(const Gallery& gallery) { return gallery.lastIcon - gallery.firstIcon + 1; }

int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToLong();
}

std::u16string AxisName(int16_t type, kelto::CDispatchPart& axis) {
    switch (type) {
        case 1: return u"Ｘ";
        case 2: return u"Ｙ";
        case 3: return u"Ｚ";
        case 2028: return u"項目";
        case 2029: return u"系列";
        case 2030: return u"階級";
        case 2044: {
            CMacroValue group;
            RequireMemberFound(GetPropertyByName(axis, u"axisgroup", group));
            // The axis group is read for this type only; group 2 gives "第2". The digits are plain
            // ASCII, so widening them one by one is enough.
            const int16_t number = kelto::Dereferenced(group).ToShort();
            std::u16string name = u"第";
            for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
            return name;
        }
        default: return u"軸";
    }
}

}  // namespace

int32_t GalleryFormatForPosition(int32_t gallery, int32_t position) {
    const Gallery* found = GalleryOf(gallery);
    if (!found) return 1;
    // For gallery 1, position 0 gives 25 - 16 + 1 = 10, position 2 gives format 10 and position 11
    // falls back to 1.
    if (position == 0) return IconCount(*found);
    if (position < 0 || position > IconCount(*found)) return 1;
    return found->formats[static_cast<size_t>(position - 1)];
}

// The gallery number goes to the chart unchanged even when it is outside the table; only the
// format falls back to 1. The outcome of the call is ignored.
void ApplyGallery(kelto::CDispatchPart& chart, int32_t gallery, int32_t position) {
    (void)CallMethodByName(chart, u"Gallery", nullptr, CMacroArgSpec().SetLong(gallery),
                           CMacroArgSpec().SetLong(GalleryFormatForPosition(gallery, position)));
}

void GetGalleryNameArrayProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    for (int32_t number = 1; number <= kGalleryCount; ++number) {
        SetTextValue(result.GetArray()->Slot(number), GalleryOf(number)->name);
    }
}

void GetGalleryTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = TextOf(*args.GetItem(0));
    int32_t number = 0;
    // The search ends at the first match because `number` is then no longer 0. Names compare
    // exactly, so half-width and full-width forms differ.
    for (int32_t candidate = 1; candidate <= kGalleryCount && number == 0; ++candidate) {
        if (GalleryOf(candidate)->name == name) number = candidate;
    }
    result.SetLong(number);
}

void GetGalleryNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const Gallery* found = GalleryOf(LongArgument(args, 0));
    SetTextValue(result, found ? found->name : std::u16string_view());
}

void GetIconRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    // The array is made before the lookup, so an unknown gallery still answers with an array.
    result.MakeArray();
    if (const Gallery* found = GalleryOf(LongArgument(args, 0))) {
        result.GetArray()->Slot(1).SetLong(found->firstIcon);
        result.GetArray()->Slot(2).SetLong(found->lastIcon);
    }
}

void GalleryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const ChartObject chart = ChartArgument(args, 0);
    ApplyGallery(*chart, LongArgument(args, 1), LongArgument(args, 2));
}

void GetAllTypeArrayProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    const kelto::MacroArray& rows = *ChartTypeTable().GetArray();
    for (int32_t row = 1; row <= kChartTypeRows; ++row) {
        // The table must hold each row from 1 to kChartTypeRows with its number column, as neither
        // lookup is checked for null.
        result.GetArray()->Slot(row).Copy(*rows.Find(row)->GetArray()->Find(chart_type_column::kNumber));
    }
}

void GetAxisNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const ChartObject axis = ChartArgument(args, 0);
    CMacroValue type;
    RequireMemberFound(GetPropertyByName(*axis, u"Type", type));
    SetTextValue(result, AxisName(kelto::Dereferenced(type).ToShort(), *axis));
}

}  // namespace klib
