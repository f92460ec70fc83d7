#include "library/menus/toolbox_combos.h"

#include "common/runtime/value_convert.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_controls.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr const char16_t* kLineSizeEntries[] = {u"極細線", u"細線", u"太線", u"極太線", u"任意"};
constexpr const char16_t* kArrowEntries[] = {u"矢印ﾅｼ", u"一方", u"両方", u"詳細"};

template <size_t N>
plat::ComPtr<kelto::CDispatchPart> FillCombo(kelto::CMacroArgs& args, const char16_t* const (&entries)[N]) {
    const auto control = RequireObject(*args.GetItem(0));
    RequireMember(CallMethodByName(*control, u"RemoveAll", nullptr));
    for (const char16_t* entry : entries) {
        RequireMember(CallMethodByName(*control, u"AddTail", nullptr, CMacroArgSpec().SetWide(entry)));
    }
    return control;
}

int16_t ShortArgument(kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index)).ToShort();
}

}  // namespace

void ChangeControlListCaption(int32_t commandId, int16_t value) {
    if (!TheStartFlags().toolboxReady) return;
    const auto* controls = FindControlSlot(commandId);
    if (!controls) return;
    const CMacroArgSpec shown = CMacroArgSpec().SetShort(value);
    for (const auto& control : *controls) {
        if (commandId == kLineStyleControlId) {
            RequireMember(PutPropertyByName(*control, u"LineStyle", shown));
        } else {
            RequireMember(CallMethodByName(*control, u"SetFocusIndex", nullptr, shown));
        }
    }
}

void SetLineSizeCombo(kelto::CMacroArgs& args, CMacroValue&) { static_cast<void>(FillCombo(args, kLineSizeEntries)); }

void SetArrowCombo(kelto::CMacroArgs& args, CMacroValue&) {
    const auto control = FillCombo(args, kArrowEntries);
    RequireMember(CallMethodByName(*control, u"Refresh", nullptr));
}

void ChangeListCaptionProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(0))), ShortArgument(args, 1));
}

void ChangeLineSizeControls(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kLineSizeControlId, ShortArgument(args, 0));
}

void ChangeArrowControls(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kArrowControlId, ShortArgument(args, 0));
}

void ChangeLineStyleControls(kelto::CMacroArgs& args, CMacroValue&) {
    ChangeControlListCaption(kLineStyleControlId, ShortArgument(args, 0));
}

}  // namespace klib
