#include "host/objects/control_factory.h"

namespace khost {
namespace {

ControlFactory& StoredFactory() {
    static ControlFactory factory;
    return factory;
}

}  // namespace

void SetControlFactory(ControlFactory factory) { StoredFactory() = std::move(factory); }

plat::ComPtr<kelto::CDispatchPart> MakeControl(std::u16string_view progId) {
    const ControlFactory& factory = StoredFactory();
    return factory ? factory(progId) : nullptr;
}

}  // namespace khost
