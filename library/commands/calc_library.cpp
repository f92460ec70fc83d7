/*
 * Calls three exports of the calc converter library, which is loaded at the first call. The
 * wrappers turn their arguments into module words and go through CallExport, which answers none
 * when the library, the export or the call itself fails. All of them share one handle, held until
 * FreeCalcLibrary.
 */
#include "library/commands/calc_library.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "library/frame/local_path_of_name.h"
#include "platform/modules/calc/calc_data_libraries.h"
#include "platform/registry/registry.h"
#include "platform/util/path_map.h"

namespace klib {
namespace {

using plat::ModuleWord;

constexpr char16_t kSetupFolderKey[] = u"SOFTWARE\\VizaRidire\\Common\\SETUP\\Folder";
constexpr char16_t kLibraryFolderValue[] = u"Vllib32";

// Kept for the process: the library object frees it at its end, after which it may load again.
plat::ModuleTable::Handle& CalcLibraryHandle() {
    // Allocated and never deleted, so the handle can still be used by code that runs while static
    // objects are being destroyed.
    static auto* handle = new plat::ModuleTable::Handle(nullptr);
    return *handle;
}

// The recorded folder joined with the library's file name; its bare name when the folder cannot
// be read; none when the folder names no local place.
std::optional<std::string> CalcLibraryLoadName() {
    plat::RegistryValue value;
    const std::u16string* folder = nullptr;
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::LocalMachine, kSetupFolderKey, kLibraryFolderValue,
                                           value) == plat::RegStatus::Success) {
        folder = value.AsString();
    }
    if (folder == nullptr) return std::string(plat::kCalcConverterLibraryName);
    const std::optional<std::string> local = LocalPathOfName(*folder);
    return local ? plat::JoinPath(*local, plat::kCalcConverterLibraryName) : std::nullopt;
}

void LoadCalcLibrary() {
    plat::ModuleTable& modules = plat::TheModuleTable();
    static_cast<void>(plat::EnsureCalcConverterLibraryRegistered(modules));
    const std::optional<std::string> name = CalcLibraryLoadName();
    // Without a name the handle stays null, which CallExport takes as not loaded.
    CalcLibraryHandle() = name ? modules.Load(*name) : nullptr;
}

std::optional<int32_t> CallExport(const char* name, std::initializer_list<ModuleWord> arguments) {
    // A failed load is not remembered: the next call tries again, registry lookup included.
    if (CalcLibraryHandle() == nullptr) LoadCalcLibrary();
    const plat::ModuleTable::Handle handle = CalcLibraryHandle();
    const plat::ModuleEntry* entry = handle != nullptr ? plat::TheModuleTable().GetEntry(handle, name) : nullptr;
    if (entry == nullptr) return std::nullopt;
    const std::optional<ModuleWord> answer = entry->Call(std::span<const ModuleWord>(arguments.begin(), arguments.size()));
    if (!answer) return std::nullopt;
    return static_cast<int32_t>(*answer);
}

// Passes an address as a plain word, so the memory behind it must stay valid until the call
// returns.
template <typename T>
ModuleWord ExportWord(T* pointer) {
    return reinterpret_cast<ModuleWord>(pointer);
}

}  // namespace

std::optional<int32_t> CalcListUpNamePair(ModuleWord source, uint8_t** list) {
    return CallExport("REVAVAR_ListUpNamePair", {source, ExportWord(list)});
}

std::optional<int32_t> CalcFreeListUpNamePair(uint8_t* list) {
    return CallExport("REVAVAR_FreeListUpNamePair", {ExportWord(list)});
}

std::optional<int32_t> CalcCheckRangeString(ModuleWord source, const char16_t* range, int32_t* cells) {
    return CallExport("REVAVAR_CheckRangeString", {source, ExportWord(range), ExportWord(cells)});
}

void FreeCalcLibrary() {
    // A reference to the shared handle, so clearing it makes the next call load the library anew
    // and a second free do nothing.
    plat::ModuleTable::Handle& handle = CalcLibraryHandle();
    if (handle != nullptr) static_cast<void>(plat::TheModuleTable().Free(handle));
    handle = nullptr;
}

}  // namespace klib
