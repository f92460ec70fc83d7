#include "host/objects/windows_collection.h"

#include <algorithm>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/part_list_enumerator.h"
#include "host/objects/control_factory.h"
#include "host/objects/host_value.h"
#include "host/objects/window_object.h"
#include "library/frame/late_bound_call.h"

namespace khost {

void CWindowsCollection::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(windows_, result);
}

void CWindowsCollection::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue key;
    args.GetItemResolved(&key, 0, kelto::macro_tag::kResolveAll);
    kelto::CDispatchPart* found = nullptr;
    switch (key.GetType()) {
        case kelto::macro_type::kString: {
            const std::u16string caption(key.GetStringBuffer()->View());
            for (const auto& window : windows_) {
                if (static_cast<CWindowObject*>(window->GetOuterObject())->Caption() == caption) {
                    found = window.Get();
                    break;
                }
            }
            break;
        }
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kDouble: {
            const int64_t position = key.ToLong();
            if (position >= 1 && position <= static_cast<int64_t>(windows_.size())) found = windows_[position - 1].Get();
            break;
        }
        default:
            break;
    }
    if (found) result.SetObject(found, kelto::macro_ref::kAddRef);
}

void CWindowsCollection::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(windows_.size()));
}

void CWindowsCollection::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    auto* window = new CWindowObject(ArgumentText(args, 0), static_cast<int32_t>(windows_.size() + 1));
    windows_.push_back(kelto::AdoptDispatch(window));
    result.SetObject(windows_.back().Get(), kelto::macro_ref::kAddRef);
}

void CWindowsCollection::New(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The library gives the ProgID second, after an omitted template; a script gives it first.
    const bool progIdSecond = args.GetCount() > 1 &&
                              kelto::Dereferenced(*args.GetItem(1)).GetType() == kelto::macro_type::kString;
    const plat::ComPtr<kelto::CDispatchPart> control =
        args.GetCount() == 0 ? nullptr : MakeControl(ArgumentText(args, progIdSecond ? 1 : 0));
    kelto::CMacroValue documentValue;
    if (!control || !klib::GetPropertyByName(*control, u"Document", documentValue) ||
        !kelto::IsObjectValue(documentValue, 2)) {
        result.SetObject(nullptr, 0);
        return;
    }
    plat::ComPtr<kelto::CDispatchPart> document =
        kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(documentValue.GetObject()));
    const auto index = static_cast<int32_t>(windows_.size() + 1);
    windows_.push_back(kelto::AdoptDispatch(new CWindowObject(std::u16string(), index, document, control)));
    kelto::RegisterGlobalObject(u"Window", windows_.back());
    // The library reaches the new window's editing objects by name, as the document gives them.
    for (const char16_t* name : {u"Cursor", u"Edit", u"Ranges"}) {
        kelto::CMacroValue part;
        if (klib::GetPropertyByName(*document, name, part) && kelto::IsObjectValue(part, 2)) {
            kelto::RegisterGlobalObject(name, kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(part.GetObject())));
        }
    }
    kelto::RegisterGlobalObject(u"Document", std::move(document));
    result.SetObject(windows_.back().Get(), kelto::macro_ref::kAddRef);
}

void CWindowsCollection::GetCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const auto active = kelto::LookupGlobalObject(u"Window");
    const bool ours = active && std::any_of(windows_.begin(), windows_.end(),
                                            [&](const auto& window) { return window.Get() == active.Get(); });
    result.SetObject(ours ? active.Get() : nullptr, ours ? kelto::macro_ref::kAddRef : 0);
}

}  // namespace khost
