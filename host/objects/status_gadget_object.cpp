/*
 * Answers a macro's reads and writes of status gadgets and keeps their ordered collection. A
 * gadget is mostly stored state that the Put methods write and the Get methods read back; its
 * width is worked out from the caption and its height is fixed. The collection keeps two parallel
 * vectors, gadgets_ owning the objects and objects_ pointing to the same objects by their concrete
 * type, so an index must mean the same gadget in both. Add and InsertAfter choose a position and
 * leave the making, replacing and limit check to Place.
 */
#include "host/objects/status_gadget_object.h"

#include <algorithm>
#include <cstddef>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/sample_control_object.h"
#include "host/objects/stored_macros_object.h"

namespace khost {
namespace {

constexpr int32_t kCharacterWidth = 8;
constexpr int32_t kMargin = 4;
constexpr int32_t kRowHeight = 20;

// The value assigned in a property put, dereferenced first so that ToBool and ToLong work on the
// value itself and not on a reference to it.
const kelto::CMacroValue& PutValue(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()); }

}  // namespace

// Each gadget gets a stored-macros object of its own, while control_ stays null unless the class
// is exactly the sample control's ProgID. Another class name raises no error here and gives a
// gadget without a control.
CStatusGadgetObject::CStatusGadgetObject(std::u16string name, std::u16string caption, std::u16string_view className,
                                         int32_t top)
    : name_(std::move(name)),
      caption_(std::move(caption)),
      top_(top),
      macros_(kelto::AdoptDispatch(new CStoredMacrosObject)) {
    if (className == kSampleControlProgId) control_ = kelto::AdoptDispatch(new CSampleControlObject);
}

void CStatusGadgetObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, name_); }
void CStatusGadgetObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }
void CStatusGadgetObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }
void CStatusGadgetObject::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible_); }
void CStatusGadgetObject::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) { visible_ = PutValue(args).ToBool(); }
void CStatusGadgetObject::GetVariableSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(variableSize_); }
void CStatusGadgetObject::PutVariableSize(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    variableSize_ = PutValue(args).ToBool();
}
void CStatusGadgetObject::GetAmbient(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(ambient_); }
void CStatusGadgetObject::PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue&) { ambient_ = PutValue(args).ToBool(); }
void CStatusGadgetObject::GetLink(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(link_); }
void CStatusGadgetObject::PutLink(kelto::CMacroArgs& args, kelto::CMacroValue&) { link_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetLinkSpace(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(linkSpace_); }
void CStatusGadgetObject::PutLinkSpace(kelto::CMacroArgs& args, kelto::CMacroValue&) { linkSpace_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetBorderStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(borderStyle_); }
void CStatusGadgetObject::PutBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { borderStyle_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetBackColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(backColor_); }
void CStatusGadgetObject::PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { backColor_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetForeColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(foreColor_); }
void CStatusGadgetObject::PutForeColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { foreColor_ = PutValue(args).ToLong(); }
void CStatusGadgetObject::GetTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(top_); }
void CStatusGadgetObject::GetControl(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // With no control the result is left as the caller passed it. Otherwise kAddRef gives the
    // result a reference of its own, so the gadget keeps the one in control_.
    if (control_) result.SetObject(control_.Get(), kelto::macro_ref::kAddRef);
}
void CStatusGadgetObject::GetMacros(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(macros_.Get(), kelto::macro_ref::kAddRef);
}
void CStatusGadgetObject::GetKindNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kindNumber_); }
void CStatusGadgetObject::PutKindNumber(kelto::CMacroArgs& args, kelto::CMacroValue&) { kindNumber_ = PutValue(args).ToLong(); }

void CStatusGadgetObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A caption of 5 characters gives 5 * 8 + 2 * 4 = 48, and an empty one gives the bare margins,
    // 8. size() counts UTF-16 units, so a character stored as a surrogate pair counts twice.
    result.SetLong(static_cast<int32_t>(caption_.size()) * kCharacterWidth + 2 * kMargin);
}

void CStatusGadgetObject::GetHeight(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(kRowHeight); }

void CStatusGadgetsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The lambda serves lookup by name: it turns the typed gadget from Find into the dispatch
    // pointer that the list holds, or null when the name is not there.
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, gadgets_, [this](std::u16string_view name) {
        CStatusGadgetObject* const gadget = Find(name);
        return gadget ? &gadget->DispatchPart() : nullptr;
    });
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CStatusGadgetsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(gadgets_.size()));
}

// Compares names exactly, case included, from the front of the list. The pointer is not owned by
// the caller: it is good only while the collection or another holder keeps the gadget.
CStatusGadgetObject* CStatusGadgetsObject::Find(std::u16string_view name) const {
    const auto at = std::find_if(objects_.begin(), objects_.end(), [name](const CStatusGadgetObject* gadget) {
        return gadget->Name() == name;
    });
    return at == objects_.end() ? nullptr : *at;
}

// Both callers pass their arguments through unchanged, so Add and InsertAfter must agree on the
// positions read here. The gadget is built before the limit is checked; made owns it from then on,
// so no path has to free it by hand.
plat::ComPtr<kelto::CDispatchPart> CStatusGadgetsObject::Place(kelto::CMacroArgs& args, size_t place) {
    std::u16string name = ArgumentText(args, 1);
    auto* const gadget = new CStatusGadgetObject(name, ArgumentText(args, 2), ArgumentText(args, 0),
                                                 kelto::Dereferenced(*args.GetItem(4)).ToLong());
    auto made = kelto::AdoptDispatch(gadget);
    // objects_ holds no null, so when Find answers null for a new name this search runs to the end
    // and the insert path below is taken.
    const auto at = std::find(objects_.begin(), objects_.end(), Find(name));
    if (at != objects_.end()) {
        const auto index = static_cast<size_t>(at - objects_.begin());
        // Both slots must change together. The new gadget takes over the position only: colours,
        // visibility, link and the other settings start again from their defaults.
        gadgets_[index] = made;
        objects_[index] = gadget;
        return made;
    }
    // Checked only after the replace path has returned, so a full list of 64 still accepts a
    // gadget whose name is already there.
    if (gadgets_.size() >= kMostGadgets) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // Insertion accepts positions from 0 to size(), so a larger place is drawn back to the end.
    place = std::min(place, gadgets_.size());
    gadgets_.insert(gadgets_.begin() + static_cast<std::ptrdiff_t>(place), made);
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(place), gadget);
    return made;
}

void CStatusGadgetsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto made = Place(args, gadgets_.size());
    result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
}

void CStatusGadgetsObject::InsertAfter(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const auto before = std::find(objects_.begin(), objects_.end(), Find(ArgumentText(args, 7)));
    // One past the named gadget: with three gadgets and the second one named, before is at index 1
    // and place is 2, so the new gadget lands ahead of the third. Place ignores this position when
    // the new gadget's name is already in the list.
    const size_t place = before == objects_.end() ? gadgets_.size() : static_cast<size_t>(before - objects_.begin()) + 1;
    const auto made = Place(args, place);
    result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
}

void CStatusGadgetsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, gadgets_, [this](std::u16string_view name) {
        CStatusGadgetObject* const gadget = Find(name);
        return gadget ? &gadget->DispatchPart() : nullptr;
    });
    // A null found matches nothing, so removing an unknown gadget ends quietly at the return
    // below.
    const auto at = std::find_if(gadgets_.begin(), gadgets_.end(), [found](const auto& gadget) {
        return found && gadget.Get() == found;
    });
    if (at == gadgets_.end()) return;
    // Taken once and used for both vectors, which keeps them in step. objects_ is erased first, so
    // it never holds a pointer to a gadget that gadgets_ has already let go.
    const auto index = at - gadgets_.begin();
    objects_.erase(objects_.begin() + index);
    gadgets_.erase(at);
}

void CStatusGadgetsObject::GetDisplayType(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t kind = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Kind 1 gives 101 and kind 8 gives 108, while 0, 9 and negative kinds give 0.
    result.SetLong(kind >= 1 && kind <= kMostDisplayKinds ? kFirstDisplayType + kind : 0);
}

}  // namespace khost
