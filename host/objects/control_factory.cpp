/*
 * Keeps one process-wide control maker with its ProgID test; setting replaces both together, and
 * each is tested before use because calling an empty std::function throws.
 */
#include "host/objects/control_factory.h"

#include <utility>

namespace khost {
namespace {

struct StoredMaker {
    ControlFactory factory;
    ControlClassTest isControlClass;
};

// Built on first use, so it is ready even for a caller running during static initialisation.
StoredMaker& Stored() {
    static StoredMaker maker;
    return maker;
}

}  // namespace

void SetControlFactory(ControlFactory factory, ControlClassTest isControlClass) {
    Stored() = StoredMaker{std::move(factory), std::move(isControlClass)};
}

plat::ComPtr<kelto::CDispatchPart> MakeControl(std::u16string_view progId) {
    const ControlFactory& factory = Stored().factory;
    return factory ? factory(progId) : nullptr;
}

bool IsControlClass(std::u16string_view name) {
    const ControlClassTest& test = Stored().isControlClass;
    return test && test(name);
}

}  // namespace khost
