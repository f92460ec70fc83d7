/*
 * Drives a proofreading interface purely by late-bound calls: each member is given by name,
 * resolved to an id and invoked as a method, get or put. Walk and Flag share WalkParagraphs, which
 * does the stepping and passes each paragraph to a callback whose answer decides whether to go on.
 * Walk's callback reads them all, while Flag's stops at the first match.
 */
#include "host/objects/proofread_engine_object.h"

#include <functional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "host/objects/host_value.h"

namespace khost {

namespace {

// The invoke flags of COM automation: method 1, property get 2, property put 4.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
// A bound on the paragraphs of one walk, against an interface that never reports its end.
constexpr int32_t kMaxParagraphs = 100000;

void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, const std::vector<kelto::CMacroArgSpec>& given,
          kelto::CMacroValue& result) {
    kelto::CMacroArgs args(static_cast<uint16_t>(given.size()));
    std::vector<const kelto::CMacroArgSpec*> specs;
    // The loop variable must stay a reference: specs keeps pointers into `given`, and a copy would
    // be gone after each turn.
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

// Hands each paragraph of a walk from the first one to `visit` until it answers false or the
// interface reports the end of its range.
void WalkParagraphs(kelto::CDispatchPart& proofread,
                    const std::function<bool(kelto::CDispatchPart& paragraph)>& visit) {
    // Only the first request says "Start"; the later ones say "Next", so the position is kept by
    // the interface and not here.
    const char16_t* mode = u"Start";
    for (int32_t count = 0; count < kMaxParagraphs; ++count) {
        kelto::CMacroValue item;
        Call(proofread, u"Item", kMethod, {kelto::CMacroArgSpec().SetWide(mode)}, item);
        // An answer that is no object, or a null one, ends the walk quietly, without an error.
        if (item.GetType() != kelto::macro_type::kObject || item.GetObject() == nullptr) return;
        const plat::ComPtr<kelto::CDispatchPart> paragraph =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(item.GetObject()));
        if (paragraph.Get() == nullptr || !visit(*paragraph)) return;
        kelto::CMacroValue end;
        // The end is asked for after the visit, so the last paragraph is still handed out. With
        // three paragraphs the requests are Start, Next, Next, and the third visit is followed by
        // a true answer.
        Call(proofread, u"IsEndOfRange", kGet, {}, end);
        if (end.ToBool()) return;
        mode = u"Next";
    }
}

}  // namespace

void CProofreadEngineObject::Walk(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> proofread = ObjectArgument(args, 0);
    std::u16string listing;
    WalkParagraphs(*proofread, [&](kelto::CDispatchPart& paragraph) {
        // The listing is empty only before the first paragraph, since each entry adds at least its
        // brackets. Two entries read like "[1]ab/[2]cd".
        if (!listing.empty()) listing += u'/';
        listing += u'[' + Text(paragraph, u"Connection") + u']' + Text(paragraph, u"Strings");
        return true;
    });
    SetResultText(result, listing);
}

void CProofreadEngineObject::Flag(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> proofread = ObjectArgument(args, 0);
    const std::u16string word = ArgumentText(args, 1);
    // An empty word would be found at position 0 of any text, so it is turned away before the walk
    // and the result stays untouched.
    if (word.empty()) return;
    WalkParagraphs(*proofread, [&](kelto::CDispatchPart& paragraph) {
        const size_t at = Text(paragraph, u"Strings").find(word);
        if (at == std::u16string::npos) return true;
        kelto::CMacroValue focus;
        Call(paragraph, u"Focus", kGet, {}, focus);
        // Without a focus object there is nothing to mark: the walk stops here, and later
        // paragraphs are not tried.
        if (focus.GetType() != kelto::macro_type::kObject || focus.GetObject() == nullptr) return false;
        const plat::ComPtr<kelto::CDispatchPart> string =
            kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(focus.GetObject()));
        if (string.Get() == nullptr) return false;
        kelto::CMacroValue ignored;
        // Offset counts UTF-16 units from 0. For the word "cat" in "a cat", Offset becomes 2 and
        // Length 3.
        Call(*string, u"Offset", kPut, {kelto::CMacroArgSpec().SetLong(static_cast<int32_t>(at))}, ignored);
        Call(*string, u"Length", kPut, {kelto::CMacroArgSpec().SetLong(static_cast<int32_t>(word.size()))}, ignored);
        result.SetObject(focus.GetObject(), kelto::macro_ref::kAddRef);
        return false;
    });
}

}  // namespace khost
