// The chart's GALLERY: a gallery number and a format within it give the chart its kind.

#include <array>

#include "chartserver/chart_formats_object.h"
#include "chartserver/chart_object.h"
#include "chartserver/chart_values.h"
#include "common/runtime/macro_error.h"

namespace kchart {
namespace {

// The kind of each of the fourteen galleries, from 1 (the combination and picture galleries
// draw as bars); gallery 12's formats 1 to 4 are the four 3-D kinds.
constexpr std::array<int32_t, 14> kGalleryTypes{1, 3, 5, 7, 6, 8, 10, 19, 11, 13, 15, 16, 1, 1};
constexpr std::array<int32_t, 4> kDepthTypes{16, 17, 18, 19};
constexpr int32_t kDepthGallery = 12;

bool HoldsObject(const kelto::CMacroArgs& args, uint32_t index) {
    const uint32_t type = kelto::Dereferenced(*args.GetItem(index)).GetType();
    return type == kelto::macro_type::kObject || type == kelto::macro_type::kUnknown;
}

int32_t LongOf(const kelto::CMacroArgs& args, uint32_t index) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    if (HoldsObject(args, index) || value.GetType() == kelto::macro_type::kArray) RaiseInvalidCall();
    return value.ToLong();
}

}  // namespace

void CChartObject::Gallery(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (IsOmitted(args, 0)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    if (HoldsObject(args, 0)) {
        const plat::chart::ChartFormat& format = ObjectArgument<CChartFormatObject>(*args.GetItem(0)).Format();
        document_->Edit([&](plat::chart::ChartModel& model) { plat::chart::ApplyFormat(format, model); });
        return;
    }
    const int32_t gallery = LongOf(args, 0);
    const int32_t format = IsOmitted(args, 1) ? 1 : LongOf(args, 1);
    if (gallery < 1 || gallery > static_cast<int32_t>(kGalleryTypes.size()) || format < 1) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    int32_t type = kGalleryTypes[static_cast<size_t>(gallery - 1)];
    if (gallery == kDepthGallery) {
        if (format > static_cast<int32_t>(kDepthTypes.size())) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
        type = kDepthTypes[static_cast<size_t>(format - 1)];
    }
    document_->Edit([&](plat::chart::ChartModel& model) { model.type = type; });
}

}  // namespace kchart
