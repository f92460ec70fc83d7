#pragma once
// The auxiliary files beside a document: page-setup (style) files, type 24, and index-entry
// files, type 23. CAuxFile opens such a file through the conversion library, takes its format
// code from the file's class, makes the auxiliary handler of the type (auxiliary_format_handlers.h),
// lets it move the content through the channel it chooses, and commits a written file.
//
// A loaded file's storage is kept; a later save derives its target from it. Results are file
// result codes (file_results.h): 0, 3 a request or the handler cannot be made, 4 a class not
// accepted, an unknown type or a handler without a channel, 5 the file's storage or data cannot
// be had, 8 its element cannot be opened or derived, 9 the file cannot be opened or created,
// 11 a wrong password, 74 the written file cannot be committed, else the library's result
// mapped (MapLibraryResult) or the handler's own.

#include <cstdint>
#include <memory>
#include <string_view>

#include "control/fileio/auxiliary_format_handlers.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

struct CLoadSaveOptions;

namespace aux_file_type {
inline constexpr int32_t kIndexEntries = 23;
inline constexpr int32_t kPageSetups = 24;
}  // namespace aux_file_type

// The class of a compound file that holds styles only.
inline constexpr std::u16string_view kUnknownCompoundClass = u"Unknown CDF";

// The format code of an opened file of the type from its class: "VL Kelto" versions 3 to 8 give
// 1 to 6 and any other version the type; "Text" gives 18; a compound file of class "Unknown CDF",
// or of no class of its own, the type; anything else -1 (refused).
[[nodiscard]] int32_t AuxiliaryFormatCode(const plat::ClassInformation& info, bool compound, int32_t type);

class CAuxFile {
public:
    explicit CAuxFile(plat::ConversionLibrary& library = plat::TheConversionLibrary()) : library_(library) {}
    ~CAuxFile() { Close(); }
    CAuxFile(const CAuxFile&) = delete;
    CAuxFile& operator=(const CAuxFile&) = delete;

    // Opens the library's connection (counted as this object's only when it opened) and records
    // the owner whose content the handlers move. 0.
    int32_t Init(IAuxFileOwner* owner);

    // Loads the file at path as the type: password (empty: none) checked against the file's,
    // handler made, content moved. On success the file's storage is kept for a later save.
    [[nodiscard]] uint16_t Load(std::u16string_view path, std::u16string_view password, int32_t type,
                                uint32_t loadFlags, CLoadSaveOptions* options);
    // Saves into the file at path (made when missing) as the type: the password (empty: the
    // document's setting) set for the commit, the target derived from the kept storage (made
    // first when there is none: opened on the file, or created new with save flag 0x8000000),
    // content moved and committed, with a backup "BAK" for a text file. A handler's failure is
    // the result; the commit still runs and a failed commit gives 74 instead.
    [[nodiscard]] uint16_t Save(std::u16string_view path, std::u16string_view password, int32_t type,
                                uint32_t saveFlags, CLoadSaveOptions* options);
    // Closes the kept and the target storage; the format code becomes -1.
    void CloseElements();
    // CloseElements, then the library's connection when this object opened it; may run again.
    void Close();

    int32_t FormatCode() const { return formatCode_; }
    uint16_t Channel() const { return channel_; }
    int32_t KeptStorage() const { return keptStorage_; }

private:
    // The handler of the type, with the password of the file; null for an unknown type or when
    // memory runs out (*result says which).
    std::unique_ptr<CFormatHandler> MakeHandler(int32_t type, std::u16string_view password, uint16_t& result) const;
    uint16_t CheckPassword(int32_t file, std::u16string_view password);
    // Moves the content through the channel; a save commits what it wrote (74 when the commit
    // fails), and nothing when the handler failed, so the file stays as it was.
    uint16_t MoveContent(CFormatHandler& handler, bool forSave, std::u16string_view path, uint32_t flags,
                         CLoadSaveOptions* options);
    // Edit access to a save's file: its lock, or the kept storage's when that is of the same file.
    bool TakeEditAccess(int32_t file);
    uint16_t PrepareSaveTarget(int32_t file, int32_t type, uint32_t saveFlags);
    void CloseTarget();

    plat::ConversionLibrary& library_;
    bool connectionOpened_ = false;
    IAuxFileOwner* owner_ = nullptr;
    int32_t targetStorage_ = plat::kNoHandle;
    int32_t keptStorage_ = plat::kNoHandle;
    int32_t formatCode_ = -1;
    uint16_t channel_ = 0;
};

}  // namespace vlk
