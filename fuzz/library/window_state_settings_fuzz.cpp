// The window and bar state settings come from the registry: any values (absent, numbers, texts,
// binary arrays) under the saved window state, the operation settings and the common pane
// settings, with any command-line position, are read by the start-up's operation set-up and by
// GETREGPANECOMMON. Each read either works or ends in a runtime error. After a set-up that
// worked the window is never left minimised, and a size that the command line did not give never
// becomes negative (a saved size of 0 or less is not applied).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "fuzz/support/byte_input.h"
#include "host/objects/host_objects.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/app_operation.h"
#include "library/startup/start_flags.h"
#include "platform/registry/registry.h"

namespace {

constexpr char16_t kProfile[] = u"SOFTWARE\\VizaRidire\\Keltohome\\1.0\\User\\System";

struct Input : fuzz_support::ByteInput {
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> bytes(Byte() % 24);
        for (uint8_t& byte : bytes) byte = Byte();
        return bytes;
    }
};

void SetSetting(plat::Registry& registry, const char16_t* subkey, const char16_t* name, Input& input) {
    const std::u16string path = std::u16string(kProfile) + subkey;
    plat::RegistryValue value;
    switch (input.Byte() % 5) {
        case 0:
            return;
        case 1:
            value = plat::RegistryValue::Dword(input.Long());
            break;
        case 2: {
            const std::vector<uint8_t> bytes = input.Bytes();
            value = plat::RegistryValue::String(std::u16string(bytes.begin(), bytes.end()));
            break;
        }
        case 3:
            value = plat::RegistryValue::Binary(input.Bytes());
            break;
        default:
            value = plat::RegistryValue::Dword(input.Byte() % 4);
            break;
    }
    static_cast<void>(registry.CreateKey(plat::RegistryRoot::CurrentUser, path));
    static_cast<void>(registry.SetValue(plat::RegistryRoot::CurrentUser, path, name, std::move(value)));
}

int32_t ApplicationLong(const char16_t* name) {
    kelto::CMacroValue value;
    if (!klib::GetPropertyByName(*klib::GetApplication(), name, value)) std::abort();
    return value.ToLong();
}

// A position the command line gives, or (often) none.
int32_t GivenPosition(Input& input) {
    const uint32_t value = input.Long();
    return (value & 1) != 0 ? klib::kPositionNotGiven : static_cast<int32_t>(value >> 1);
}

// The host and its status line made once; each input starts from an empty registry and the main
// window back at its first place.
void PrepareHost(plat::Registry& registry) {
    static const plat::Registry* const installed = plat::InstallRegistry(&registry);
    static_cast<void>(installed);
    static const khost::HostObjects objects;
    static const bool statusLine = [] {
        klib::CallProcedure(u"INITSL", nullptr);
        return true;
    }();
    static_cast<void>(statusLine);
    static_cast<void>(registry.DeleteTree(plat::RegistryRoot::CurrentUser, kProfile));
    for (const char16_t* name : {u"WindowState", u"Left", u"Top", u"Height", u"Width"}) {
        if (!klib::PutPropertyByName(*klib::GetApplication(), name, kelto::CMacroArgSpec().SetLong(0))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::Registry registry;
    PrepareHost(registry);
    Input input{{data, size}};
    for (const char16_t* name : {u"WindowState", u"Left", u"Top", u"Height", u"Width"}) {
        SetSetting(registry, u"\\State", name, input);
    }
    SetSetting(registry, u"\\General\\Operation", u"KeyAssignment", input);
    SetSetting(registry, u"\\General\\Operation", u"DisplayFunctionKey", input);
    SetSetting(registry, u"\\Pane\\Common", u"FullScreen", input);
    klib::StartFlags& flags = klib::TheStartFlags();
    flags.windowX = GivenPosition(input);
    flags.windowY = GivenPosition(input);
    flags.windowWidth = GivenPosition(input);
    flags.windowHeight = GivenPosition(input);
    try {
        klib::CallProcedure(u"GETREGPANECOMMON", nullptr, kelto::CMacroArgSpec().SetWide(u"FullScreen"));
        klib::InitAppOperation();
        if (ApplicationLong(u"WindowState") == 2) std::abort();
        if (flags.windowWidth == klib::kPositionNotGiven && ApplicationLong(u"Width") < 0) std::abort();
        if (flags.windowHeight == klib::kPositionNotGiven && ApplicationLong(u"Height") < 0) std::abort();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    klib::ResetStartFlags();
    return 0;
}
