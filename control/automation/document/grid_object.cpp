/*
 * Gives macros the layout grid of a pane. The two millimetre intervals share a pair of helpers
 * that take the field to use as a member pointer; the other properties are generated from the
 * header's lists. Reads and edits go through view_, so the grid object keeps no copy of the
 * settings.
 */
#include "control/automation/document/grid_object.h"

#include "control/automation/document/pane_setup_members.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr double kHundredthsPerMillimetre = 100.0;

}  // namespace

// Without settings the result is left untouched. The divisor is a double, so a stored 250 reads as
// 2.5, not 2.
void CGrid::GetInterval(int32_t CGridSettings::*interval, CMacroValue& result) const {
    if (const CViewSettings* s = view_.Settings()) result.SetDouble(s->Grid().*interval / kHundredthsPerMillimetre);
}

void CGrid::PutInterval(int32_t CGridSettings::*interval, const CMacroArgs& args) const {
    // Scaled before truncating: 1.239 mm becomes 123.9 and is stored as 123, which reads back as
    // 1.23.
    const int32_t hundredths = plat::TruncateToInt32(args.GetPutValue()->ToDouble() * kHundredthsPerMillimetre);
    view_.Change([&](CViewSettings& s) { s.Grid().*interval = hundredths; });
}

void CGrid::GetVInterval(CMacroArgs&, CMacroValue& result) { GetInterval(&CGridSettings::vInterval, result); }
void CGrid::PutVInterval(CMacroArgs& args, CMacroValue&) { PutInterval(&CGridSettings::vInterval, args); }
void CGrid::GetHInterval(CMacroArgs&, CMacroValue& result) { GetInterval(&CGridSettings::hInterval, result); }
void CGrid::PutHInterval(CMacroArgs& args, CMacroValue&) { PutInterval(&CGridSettings::hInterval, args); }

// Binds the list lines to CGrid. Some of them convert: a Pattern of 1 is stored as 0, and a
// SnapMode other than 1 is stored as 0 and reads back as 2.
#define VLK_DEFINE_SWITCH(name, read, write) VLK_DEFINE_SETUP_SWITCH(CGrid, name, read, write)
#define VLK_DEFINE_NUMBER(name, read, write) VLK_DEFINE_SETUP_NUMBER(CGrid, name, read, write)
VLK_GRID_NUMBERS(VLK_DEFINE_NUMBER)
VLK_GRID_SWITCHES(VLK_DEFINE_SWITCH)
#undef VLK_DEFINE_SWITCH
#undef VLK_DEFINE_NUMBER

}  // namespace vlk
