#include "host/control/host_object.h"

#include <cstdio>

#include "common/dispatch/global_objects.h"
#include "host/control/control_container.h"
#include "host/objects/host_value.h"
#include "platform/util/utf16_string.h"

namespace khost {

CHostObject::CHostObject(std::ostream& out) : out_(out) {}

// The controls go in the reverse order of their making.
CHostObject::~CHostObject() {
    while (!controls_.empty()) controls_.pop_back();
    if (clock_ != nullptr) plat::InstallClock(previousClock_);
}

void CHostObject::CreateControl(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string progId = ArgumentText(args, 0);
    const int32_t width = args.GetItem(1)->ToLong();
    const int32_t height = args.GetItem(2)->ToLong();
    plat::HRESULT error = plat::S_OK;
    std::unique_ptr<CControlContainer> container = CControlContainer::Create(progId, width, height, out_, error);
    if (!container || !container->Automation()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<uint32_t>(container ? plat::E_NOINTERFACE : error));
        out_ << "control " << plat::Utf16ToUtf8(progId) << " not created (" << code << ")\n";
        result.SetObject(nullptr, 0);
        return;
    }
    result.SetObject(container->Automation().Get(), kelto::macro_ref::kAddRef);
    controls_.push_back(std::move(container));
}

void RegisterHostObject(std::ostream& out) {
    kelto::RegisterGlobalObject(u"Host", kelto::AdoptDispatch(new CHostObject(out)));
}

void CHostObject::GetControlCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(controls_.size()));
}

}  // namespace khost
