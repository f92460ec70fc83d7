/*
 * Keeps one process-wide map from names to automation objects, with the application object beside
 * it, in a function-local static that each function here reaches through TheRegistry.
 */
#include "common/dispatch/global_objects.h"

#include <map>
#include <string>

#include "platform/util/ascii_case.h"

namespace kelto {
namespace {

struct Registry {
    std::map<std::u16string, plat::ComPtr<CDispatchPart>, plat::LessNoCaseAscii<char16_t>> objects;
    plat::ComPtr<CDispatchPart> application;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterGlobalObject(std::u16string_view name, plat::ComPtr<CDispatchPart> object) {
    auto& objects = TheRegistry().objects;
    if (!object) {
        if (auto found = objects.find(name); found != objects.end()) objects.erase(found);
        return;
    }
    if (auto found = objects.find(name); found != objects.end()) {
        // Replacing keeps the key's first spelling: registering "WINDOWS" over "Windows" changes
        // only the object.
        found->second = std::move(object);
    } else {
        objects.emplace(std::u16string(name), std::move(object));
    }
}

plat::ComPtr<CDispatchPart> LookupGlobalObject(std::u16string_view name) {
    const auto& objects = TheRegistry().objects;
    const auto found = objects.find(name);
    return found != objects.end() ? found->second : nullptr;
}

void SetApplicationObject(plat::ComPtr<CDispatchPart> application) {
    TheRegistry().application = std::move(application);
}

// The pointer is borrowed, with no reference added, so it stays good only while the registry or
// another owner holds the object.
CDispatchPart* PeekApplicationObject() { return TheRegistry().application.Get(); }

void ClearGlobalObjects() {
    // Objects released here may look up or register others while they go; take them out first.
    auto& registry = TheRegistry();
    auto objects = std::move(registry.objects);
    auto application = std::move(registry.application);
    // A moved-from map is valid but unspecified, so this makes it certainly empty before the two
    // locals are destroyed, the application's first.
    registry.objects.clear();
}

}  // namespace kelto
