#include "control/automation/document/grid_object.h"

#include "control/automation/document/pane_setup_members.h"
#include "control/automation/formats/content_formats.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr double kHundredthsPerMillimetre = 100.0;

}  // namespace

void CGrid::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }

void CGrid::GetParent(CMacroArgs&, CMacroValue& result) {
    if (imageSetup_ != nullptr) result.SetObject(imageSetup_, kelto::macro_ref::kAddRef);
}

void CGrid::GetInterval(int32_t CGridSettings::*interval, CMacroValue& result) const {
    if (const CViewSettings* s = view_.Settings()) result.SetDouble(s->Grid().*interval / kHundredthsPerMillimetre);
}

void CGrid::PutInterval(int32_t CGridSettings::*interval, const CMacroArgs& args) const {
    const int32_t hundredths = plat::TruncateToInt32(args.GetPutValue()->ToDouble() * kHundredthsPerMillimetre);
    view_.Change([&](CViewSettings& s) { s.Grid().*interval = hundredths; });
}

void CGrid::GetVInterval(CMacroArgs&, CMacroValue& result) { GetInterval(&CGridSettings::vInterval, result); }
void CGrid::PutVInterval(CMacroArgs& args, CMacroValue&) { PutInterval(&CGridSettings::vInterval, args); }
void CGrid::GetHInterval(CMacroArgs&, CMacroValue& result) { GetInterval(&CGridSettings::hInterval, result); }
void CGrid::PutHInterval(CMacroArgs& args, CMacroValue&) { PutInterval(&CGridSettings::hInterval, args); }

void CGrid::GetIsAdjustMargin(CMacroArgs&, CMacroValue& result) {
    ReadSwitch(view_, result, [](const CViewSettings& s) { return s.Grid().isAdjustMargin != 0; });
}

void CGrid::PutIsAdjustMargin(CMacroArgs& args, CMacroValue&) {
    WriteSwitch(view_, args, [](CViewSettings& s, int32_t on) { s.Grid().isAdjustMargin = on; });
}

#define VLK_DEFINE_GRID_NUMBER(name, read, write)                                              \
    void CGrid::Get##name(CMacroArgs&, CMacroValue& result) {                                  \
        ReadNumber(view_, result, [](const CViewSettings& s) {                                 \
            const CGridSettings& g = s.Grid();                                                 \
            return read;                                                                       \
        });                                                                                    \
    }                                                                                          \
    void CGrid::Put##name(CMacroArgs& args, CMacroValue&) {                                    \
        WriteNumber(view_, args, [](CViewSettings& s, int32_t value) {                         \
            CGridSettings& g = s.Grid();                                                       \
            write;                                                                             \
        });                                                                                    \
    }
VLK_GRID_NUMBERS(VLK_DEFINE_GRID_NUMBER)
#undef VLK_DEFINE_GRID_NUMBER

}  // namespace vlk
