/*
 * Builds and removes the surroundings the palette procedures run in. PaletteHost puts its own
 * registry in place, then registers the global objects and the named procedures. Script calls on
 * the registry object are forwarded to the host's object, with whole-key reads passing through a
 * failure counter first. The tests' own helpers go straight to the in-memory registry, so seeding
 * and checking values is not affected by those counters. Calls of the procedures are noted in one
 * shared log, which each new PaletteHost empties.
 */
#include "tests/library/format/palette_host_fixture.h"

#include <string>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/objects/macro_engine_object.h"
#include "host/objects/menubars_object.h"
#include "host/objects/registry_object.h"
#include "library/format/dialogs/drawing_object.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/color_palettes.h"

namespace klib::test {
namespace {

constexpr std::u16string_view kMakerKey = u"SOFTWARE\\VizaRidire";

// With a count of 2, two calls raise the error and the third passes. The count drops before the
// raise, so a failure is used up even though control leaves by the error.
void FailWhile(int32_t& failures) {
    if (failures <= 0) return;
    --failures;
    kelto::RaiseMacroError(static_cast<kelto::MacroErrorCode>(static_cast<int32_t>(0x80070005u)));
}

}  // namespace

void CFailingRegistryFixture::GetNested(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Runs before the forwarding, so a failing read does not reach the real registry object.
    FailWhile(nestedReadFailures);
    registry_->GetNestedKeyArray(args, result);
}
void CFailingRegistryFixture::SetNested(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    registry_->SetNestedKeyArray(args, result);
}
void CFailingRegistryFixture::GetPlain(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Has its own counter, so a test can make plain reads fail while nested ones work, or the
    // reverse.
    FailWhile(plainReadFailures);
    registry_->GetKeyArray(args, result);
}
void CFailingRegistryFixture::SetPlain(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    registry_->SetKeyArray(args, result);
}
void CFailingRegistryFixture::SetString(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    registry_->SetString(args, result);
}
void CFailingRegistryFixture::DeleteKey(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    registry_->DeleteKey(args, result);
}

std::vector<std::u16string>& PaletteProcedureLog() {
    static std::vector<std::u16string> log;
    return log;
}

void OpenPopupHelpFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Arguments may arrive as references to variables, hence the dereferencing before the
    // conversion; arguments 12 and 3 are noted as "help 12 3".
    const auto number = [&](uint32_t index) {
        const std::string digits = std::to_string(kelto::Dereferenced(*args.GetItem(index)).ToLong());
        return std::u16string(digits.begin(), digits.end());
    };
    PaletteProcedureLog().push_back(u"help " + number(0) + u" " + number(1));
}

void RepairRegistryKeyFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    PaletteProcedureLog().push_back(u"repair " + TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

// The registry is installed in the initializer of previous_, which is declared after registry_ and
// before registryObject_. So registry_ is already built when installed, and the registry object is
// created with it in place.
PaletteHost::PaletteHost() : previous_(plat::InstallRegistry(&registry_)) {
    kelto::RegisterGlobalObject(u"Registry", kelto::AdoptDispatch(registryObject_));
    kelto::RegisterGlobalObject(u"MacroEngine", kelto::AdoptDispatch(new khost::CMacroEngineObject));
    kelto::RegisterGlobalObject(u"MenuBars", kelto::AdoptDispatch(new khost::CMenuBarsObject));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CPaletteProceduresFixture));
    PaletteProcedureLog().clear();
}

// The palettes and the drawing object are let go while the globals and the registry still exist.
// The previous registry goes back last, but still before registry_ is destroyed as a member, so no
// pointer to a dead registry stays installed.
PaletteHost::~PaletteHost() {
    ReleasePaletteObjects();
    ReleaseDrawObject();
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
    kelto::ResetMacroError();
    plat::InstallRegistry(previous_);
}

// Joins without a separator, so a path must begin with its own backslash.
std::u16string PaletteHost::MakerPath(std::u16string_view path) { return std::u16string(kMakerKey) + std::u16string(path); }

void PaletteHost::SetLong(std::u16string_view path, std::u16string_view name, int32_t value) {
    // Negative numbers are stored as their unsigned bit pattern: -1 becomes 0xFFFFFFFF, which
    // Value() turns back into -1.
    static_cast<void>(registry_.SetValue(plat::RegistryRoot::CurrentUser, MakerPath(path), name,
                                         plat::RegistryValue::Dword(static_cast<uint32_t>(value))));
}

void PaletteHost::SetText(std::u16string_view path, std::u16string_view name, std::u16string_view value) {
    static_cast<void>(registry_.SetValue(plat::RegistryRoot::CurrentUser, MakerPath(path), name,
                                         plat::RegistryValue::String(std::u16string(value))));
}

std::u16string PaletteHost::Value(std::u16string_view path, std::u16string_view name) const {
    plat::RegistryValue value;
    // A missing value and a stored empty text both read as an empty string.
    if (registry_.QueryValue(plat::RegistryRoot::CurrentUser, MakerPath(path), name, value) != plat::RegStatus::Success) {
        return {};
    }
    if (const std::u16string* text = value.AsString()) return *text;
    if (const uint32_t* number = value.AsDword()) {
        const std::string digits = std::to_string(static_cast<int32_t>(*number));
        return std::u16string(digits.begin(), digits.end());
    }
    // Neither a text nor a 32-bit number: marked, so it cannot be mistaken for a missing value.
    return u"?";
}

bool PaletteHost::KeyExists(std::u16string_view path) const {
    return registry_.OpenKey(plat::RegistryRoot::CurrentUser, MakerPath(path)) == plat::RegStatus::Success;
}

}  // namespace klib::test
