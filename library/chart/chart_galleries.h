#pragma once
// The chart galleries the chart dialogs offer: fourteen galleries by number, each with its name,
// its range of icons in the dialogs' icon set and the chart format each icon stands for; the
// application of a gallery and icon to a chart; the list of all chart type numbers; the display
// name of a chart axis.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kGalleryCount = 14;

// The chart format of icon `position` (from 1) of `gallery`; position 0 gives the gallery's
// number of icons; a position past them, a negative one or a gallery outside 1 to 14 gives 1.
int32_t GalleryFormatForPosition(int32_t gallery, int32_t position);

// Calls the chart's Gallery with the gallery number and the format of the icon position.
void ApplyGallery(kelto::CDispatchPart& chart, int32_t gallery, int32_t position);

// GPH_GETGALLERYNAMEARRAY: the names of galleries 1 to 14.
void GetGalleryNameArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETGALLERYTYPE (name): the number of the first gallery of that exact name, 0 for none.
void GetGalleryTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETGALLERYNAME (number): its name, "" for none.
void GetGalleryNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETICONRANGE (number): {first icon, last icon}; an empty array for none.
void GetIconRangeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_Gallery (chart, gallery, position).
void GalleryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETALLTYPEARRAY: the type number of every row of the chart type table, in row order.
void GetAllTypeArrayProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETAXISNAME (axis): "Ｘ", "Ｙ", "Ｚ", "項目", "系列", "階級", "第" and the axis group, or "軸".
void GetAxisNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
