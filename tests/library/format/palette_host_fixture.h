#pragma once
// The host for the format dialogs' palette, parts and help procedures: the host's own registry
// object (over an in-memory registry), macro engine and menubars, behind a registry that can be
// told to fail its next reads, and the procedures they run by name, which note each call.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/registry_object.h"
#include "platform/registry/registry.h"

namespace klib::test {

// The host's registry object; each of its whole-key reads fails (raising the registry's error)
// while the count of failures to come for its kind is above 0.
class CFailingRegistryFixture : public kelto::CAutomationObject<CFailingRegistryFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    int32_t nestedReadFailures = 0;  // VLRegGetAArrayEx
    int32_t plainReadFailures = 0;   // VLRegGetAArray and VLRegGetAArrayBin

    void GetNested(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetNested(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlain(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetPlain(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    khost::CRegistryObject* registry_ = new khost::CRegistryObject;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(registry_);
};

// The procedures run by name: OPENKELTOPOPUPHELP notes "help CONTEXT EXTRA", RepairRegistryKey
// "repair PATH".
class CPaletteProceduresFixture : public kelto::CAutomationObject<CPaletteProceduresFixture> {
public:
    static const kelto::MemberTableDesc kMembers;
};
std::vector<std::u16string>& PaletteProcedureLog();
void OpenPopupHelpFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RepairRegistryKeyFake(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// Installs the in-memory registry and registers "Registry", "MacroEngine", "MenuBars" and the
// procedures; undone by the destructor, which also lets go of the palettes and the drawing
// object.
class PaletteHost {
public:
    PaletteHost();
    ~PaletteHost();
    PaletteHost(const PaletteHost&) = delete;
    PaletteHost& operator=(const PaletteHost&) = delete;

    plat::Registry& Registry() { return registry_; }
    CFailingRegistryFixture& RegistryObject() { return *registryObject_; }
    // The key under the maker's key of the current user ("\Common\ColorPalette" ...).
    static std::u16string MakerPath(std::u16string_view path);
    void SetLong(std::u16string_view path, std::u16string_view name, int32_t value);
    void SetText(std::u16string_view path, std::u16string_view name, std::u16string_view value);
    // A value as text ("" for none, a number in decimal).
    std::u16string Value(std::u16string_view path, std::u16string_view name) const;
    bool KeyExists(std::u16string_view path) const;

private:
    plat::Registry registry_;
    plat::Registry* previous_;
    CFailingRegistryFixture* registryObject_ = new CFailingRegistryFixture;
};

}  // namespace klib::test
