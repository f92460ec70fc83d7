/*
 * Adapts a few named procedures to their work: arguments arrive as macro values, are dereferenced
 * and converted, and the answer goes back through the result or a by-reference argument. The
 * post-card event reads a status through late-bound properties of the document before it decides
 * whether to ask the host. The two dialog procedures just forward to host procedures by name.
 */
#include "library/messages/small_procedures.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

constexpr int32_t kFirstPrintedStatus = 17;
constexpr int32_t kLastPrintedStatus = 31;

std::u16string ColorByteText(uint32_t color, int shift) {
    const std::string digits = std::to_string((color >> shift) & 0xFF);
    // The digits are plain ASCII, so widening them one by one gives correct UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

plat::ComPtr<kelto::CDispatchPart> PostCardObjectOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& object = kelto::Dereferenced(value);
    if (object.GetType() != kelto::macro_type::kObject || !object.GetObject()) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

// Each failed step answers 0, which lies outside the printed range, so the caller then answers
// False without asking the host.
int32_t PostCardLayoutStatus() {
    const plat::ComPtr<kelto::CDispatchPart> document = GetGlobalObject(u"Document");
    if (!document) return 0;
    kelto::CMacroValue areas;
    if (!GetPropertyByName(*document, u"AutoLayoutAreas", areas)) return 0;
    const plat::ComPtr<kelto::CDispatchPart> layout = PostCardObjectOf(areas);
    kelto::CMacroValue status;
    if (!layout || !GetPropertyByName(*layout, u"Status", status)) return 0;
    return kelto::Dereferenced(status).ToLong();
}

}  // namespace

std::u16string ColorRefToRgbText(int32_t color) {
    // Unsigned, so that the shifts work on plain bits: 0x00336699 gives "R153G102B51".
    const uint32_t bits = static_cast<uint32_t>(color);
    return u"R" + ColorByteText(bits, 0) + u"G" + ColorByteText(bits, 8) + u"B" + ColorByteText(bits, 16);
}

void ConvertColorRefToRgbProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    SetTextValue(result, ColorRefToRgbText(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
}

void OnPostCardPrintedProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    bool answer = false;
    const int32_t status = PostCardLayoutStatus();
    if (status >= kFirstPrintedStatus && status <= kLastPrintedStatus) {
        kelto::CMacroValue asked;
        // Passed by reference and preset to True, so a host procedure that leaves it alone counts
        // as a yes.
        asked.SetBool(-1);
        CallProcedure(u"Event_xvlPostCardPrinted", nullptr, kelto::CMacroArgSpec().SetValueRef(&asked));
        answer = kelto::Dereferenced(asked).ToBool();
    }
    const kelto::CMacroValue* target = args.GetItem(0);
    // The answer can go back only through a reference; for an argument passed by value it is
    // dropped.
    if (target->GetType() == kelto::macro_type::kValueRef && target->GetValueRef()) {
        kelto::CMacroValue& slot = *target->GetValueRef();
        slot.Clear();
        slot.SetBool(answer ? -1 : 0);
    }
}

void TvlDialogOkProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { CallProcedure(u"DialogOK", nullptr); }

void TvlDialogCancelProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { CallProcedure(u"DialogCancel", nullptr); }

}  // namespace klib
