// The chart's GALLERY: a gallery number and a format within it give the chart its kind.

#include <array>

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

int32_t LongOf(const kelto::CMacroArgs& args, uint32_t index) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(index));
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kObject || type == kelto::macro_type::kArray) {
        // A saved chart format as the argument: the formats are not built.
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    return value.ToLong();
}

}  // namespace

void CChartObject::Gallery(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (IsOmitted(args, 0)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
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
