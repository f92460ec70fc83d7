/*
 * Runs one load and one save of a style file through the auxiliary file code, each in two forms:
 * one uses a file object the caller keeps, the other wraps it with a local object. The style kind
 * travels in the options.
 */
#include "control/styles/style_file_transfer.h"

#include "control/fileio/auxiliary_file.h"
#include "control/fileio/load_save_options.h"

namespace vlk {
namespace {

// A load of a style file, and a save that makes the file's element anew.
constexpr uint32_t kLoadFlags = 0x20040;
constexpr uint32_t kSaveFlags = 0x9000000;

}  // namespace

uint16_t ReadStyleFile(CAuxFile& file, IAuxFileOwner& owner, std::u16string_view path, std::u16string_view password,
                       uint32_t styleKind) {
    // The owner is attached before the load, because the load hands the file's storage to it.
    static_cast<void>(file.Init(&owner));
    CLoadSaveOptions options;
    options.styleKind = styleKind;
    return file.Load(path, password, aux_file_type::kPageSetups, kLoadFlags, &options);
}

uint16_t WriteStyleFile(CAuxFile& file, IAuxFileOwner& owner, std::u16string_view path, std::u16string_view password,
                        uint32_t styleKind) {
    static_cast<void>(file.Init(&owner));
    CLoadSaveOptions options;
    options.styleKind = styleKind;
    return file.Save(path, password, aux_file_type::kPageSetups, kSaveFlags, &options);
}

uint16_t ReadStyleFile(IAuxFileOwner& owner, std::u16string_view path, std::u16string_view password, uint32_t styleKind) {
    // The local file object is destroyed on return, so unlike the other form nothing stays open
    // for the caller.
    CAuxFile file;
    return ReadStyleFile(file, owner, path, password, styleKind);
}

uint16_t WriteStyleFile(IAuxFileOwner& owner, std::u16string_view path, std::u16string_view password,
                        uint32_t styleKind) {
    CAuxFile file;
    return WriteStyleFile(file, owner, path, password, styleKind);
}

}  // namespace vlk
