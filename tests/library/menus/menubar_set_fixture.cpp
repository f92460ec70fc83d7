#include "tests/library/menus/menubar_set_fixture.h"

#include <algorithm>

#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

CFakeMenubar::CFakeMenubar() : menus(kelto::AdoptDispatch(new CFakeMenus)) {}

void CFakeMenubar::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakeMenubar::GetMenus(CMacroArgs&, CMacroValue& result) { result.SetObject(menus.Get(), kelto::macro_ref::kAddRef); }
void CFakeMenubar::ReadFrom(CMacroArgs& args, CMacroValue&) {
    readFrom = kelto::runtime::ConvertToText(kelto::Dereferenced(*args.GetItem(0)));
}
void CFakeMenubar::WriteTo(CMacroArgs&, CMacroValue&) {}
void CFakeMenubar::Activate(CMacroArgs&, CMacroValue&) {}
void CFakeMenubar::Delete(CMacroArgs&, CMacroValue&) {
    owner->deleted.push_back(name);
    auto& bars = owner->bars;
    bars.erase(std::remove_if(bars.begin(), bars.end(), [&](const auto& bar) { return bar.Get() == &DispatchPart(); }),
               bars.end());
}

CFakeMenus& CFakeMenubar::TopMenus() const { return *dynamic_cast<CFakeMenus*>(menus->GetOuterObject()); }

CFakeMenuItem& CFakeMenubar::AddDemandSubmenu() {
    CFakeMenuItem& item = TopMenus().Add(2, u"");
    item.demandLoad = true;
    item.menus = kelto::AdoptDispatch(new CFakeMenus);
    return item;
}

CFakeMenubar& CFakeMenubarSet::AddBar(std::u16string name) {
    auto* bar = new CFakeMenubar;
    bar->name = std::move(name);
    bar->owner = this;
    bars.push_back(kelto::AdoptDispatch(bar));
    return *bar;
}

CFakeMenubar* CFakeMenubarSet::Find(const std::u16string& name) const {
    for (const auto& held : bars) {
        auto* bar = dynamic_cast<CFakeMenubar*>(held->GetOuterObject());
        if (bar->name == name) return bar;
    }
    return nullptr;
}

void CFakeMenubarSet::IsExisted(CMacroArgs& args, CMacroValue& result) {
    result.SetBool(Find(kelto::runtime::ConvertToText(*args.GetItem(0))) ? -1 : 0);
}

void CFakeMenubarSet::Item(CMacroArgs& args, CMacroValue& result) {
    CFakeMenubar* bar = Find(kelto::runtime::ConvertToText(*args.GetItem(0)));
    if (!bar) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    result.SetObject(&bar->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeMenubarSet::Add(CMacroArgs& args, CMacroValue& result) {
    CFakeMenubar& bar = AddBar(kelto::runtime::ConvertToText(*args.GetItem(0)));
    bar.kind = kelto::runtime::ConvertToLong(*args.GetItem(1));
    result.SetObject(&bar.DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test
