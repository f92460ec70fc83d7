// IFrameSetup over the frame controller's frame setup (see frame_setup_object.h).

#include "control/frameobjects/frame_setup_object.h"

#include <limits>

#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_decoration_value.h"
#include "control/frameobjects/frame_lengths.h"
#include "control/frameobjects/frame_setup.h"

namespace vlk {

namespace {

// The automation Type of a page-anchored frame, the highest there is.
constexpr int16_t kLastType = 3;

// A 1-based automation value of a 0-based setting: false for the lowest short, which has no
// setting below it.
bool ZeroBased(const kelto::CMacroArgs& args, int16_t& setting) {
    const int16_t value = args.GetPutValue()->ToShort();
    if (value == std::numeric_limits<int16_t>::min()) return false;
    setting = static_cast<int16_t>(value - 1);
    return true;
}

// An alignment read as its setting + 1, and written as the value - 1.
template <typename Setting>
void ReadOneBased(const CFrameSetup* setup, Setting (CFrameSetup::*get)() const, kelto::CMacroValue& result) {
    if (setup != nullptr) result.SetShort(static_cast<int16_t>((setup->*get)() + 1));
}

template <typename Setting>
void WriteZeroBased(CFrameSetup* setup, void (CFrameSetup::*set)(Setting), const kelto::CMacroArgs& args) {
    int16_t setting = 0;
    if (ZeroBased(args, setting) && setup != nullptr) (setup->*set)(setting);
}

}  // namespace

CFrameSetup* CFrameSetupObject::Setup() const {
    return controller_ != nullptr ? &controller_->GetFrameSetup() : nullptr;
}

void CFrameSetupObject::GetTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetShort(static_cast<int16_t>(setup->GetAnchorType() + 1));
}

void CFrameSetupObject::PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int16_t value = args.GetPutValue()->ToShort();
    CFrameSetup* setup = Setup();
    if (setup != nullptr && value >= 1 && value <= kLastType) setup->SetAnchorType(static_cast<int16_t>(value - 1));
}

void CFrameSetupObject::GetHAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadOneBased(Setup(), &CFrameSetup::GetHAlign, result);
}

void CFrameSetupObject::PutHAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteZeroBased(Setup(), &CFrameSetup::SetHAlign, args);
}

void CFrameSetupObject::GetVAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadOneBased(Setup(), &CFrameSetup::GetVAlign, result);
}

void CFrameSetupObject::PutVAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteZeroBased(Setup(), &CFrameSetup::SetVAlign, args);
}

void CFrameSetupObject::GetTextAlignProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    ReadOneBased(Setup(), &CFrameSetup::GetTextAlign, result);
}

void CFrameSetupObject::PutTextAlignProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    WriteZeroBased(Setup(), &CFrameSetup::SetTextAlign, args);
}

void CFrameSetupObject::GetTextMarginProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetDouble(setup->GetTextMargin() * frame_length::kMillimetresPerUnit);
}

void CFrameSetupObject::PutTextMarginProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    int32_t units = 0;
    CFrameSetup* setup = Setup();
    if (frame_length::ToUnits(args.GetPutValue()->ToDouble(), units) && setup != nullptr) setup->SetTextMargin(units);
}

void CFrameSetupObject::GetTextDirProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetShort(setup->GetTextDirection());
}

void CFrameSetupObject::PutTextDirProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int16_t value = args.GetPutValue()->ToShort();
    if (CFrameSetup* setup = Setup()) setup->SetTextDirection(value);
}

void CFrameSetupObject::GetFrameMakeModeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (Setup() != nullptr) result.SetShort(0);
}

void CFrameSetupObject::GetMergeFieldIndexProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) result.SetLong(setup->GetMergeFieldIndex());
}

void CFrameSetupObject::PutMergeFieldIndexProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t value = args.GetPutValue()->ToLong();
    if (CFrameSetup* setup = Setup()) setup->SetMergeFieldIndex(value);
}

void CFrameSetupObject::GetDecorationProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const CFrameSetup* setup = Setup()) {
        EncodeDecoration(setup->GetDecorationBorder(), setup->GetDecorationOutline(), result);
    }
}

void CFrameSetupObject::PutDecorationProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CFrameSetup* setup = Setup();
    if (setup == nullptr) return;
    DecodeDecoration(setup->GetDecorationBorder(), setup->GetDecorationOutline(), *args.GetPutValue(),
                     DecorationWrite::kProperty);
}

}  // namespace vlk
