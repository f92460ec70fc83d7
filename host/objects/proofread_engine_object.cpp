#include "host/objects/proofread_engine_object.h"

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "host/objects/host_value.h"

namespace khost {

namespace {

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
// A bound on the paragraphs of one walk, against an interface that never reports its end.
constexpr int32_t kMaxParagraphs = 100000;

void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, const std::vector<kelto::CMacroArgSpec>& given,
          kelto::CMacroValue& result) {
    kelto::CMacroArgs args(static_cast<uint16_t>(given.size()));
    std::vector<const kelto::CMacroArgSpec*> specs;
    for (const kelto::CMacroArgSpec& spec : given) specs.push_back(&spec);
    args.SetFromSpecs(specs);
    part.InvokeByDispid(part.GetDispidOfName(name), name, flags, args, result);
}

std::u16string Text(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue value;
    Call(part, name, kGet, {}, value);
    kelto::CMacroString holder;
    value.ToString(holder);
    return std::u16string(holder.View());
}

}  // namespace

void CProofreadEngineObject::Walk(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> proofread = ObjectArgument(args, 0);
    std::u16string listing;
    const char16_t* mode = u"Start";
    for (int32_t count = 0; count < kMaxParagraphs; ++count) {
        kelto::CMacroValue item;
        Call(*proofread, u"Item", kMethod, {kelto::CMacroArgSpec().SetWide(mode)}, item);
        if (item.GetType() != kelto::macro_type::kObject || item.GetObject() == nullptr) break;
        const plat::ComPtr<kelto::CDispatchPart> paragraph =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(item.GetObject()));
        if (paragraph.Get() == nullptr) break;
        if (!listing.empty()) listing += u'/';
        listing += u'[' + Text(*paragraph, u"Connection") + u']' + Text(*paragraph, u"Strings");
        kelto::CMacroValue end;
        Call(*proofread, u"IsEndOfRange", kGet, {}, end);
        if (end.ToBool()) break;
        mode = u"Next";
    }
    SetResultText(result, listing);
}

}  // namespace khost
