#pragma once
// The two handlers that the auxiliary file code (auxiliary_file.h) drives as the converter drives
// the others: the index-file handler (page-index entries, code 23) and the style-file handler
// (styles, code 24). What they move belongs to the owner that asked for the file: the
// page-index entries and the style sheets lie above the file code and reach the handlers through
// IAuxFileOwner. An index file of version 3 or 4 goes through the legacy conversion
// (legacy_conversion.h) with the index-file handler taking its version-6 intermediate.

#include <cstdint>
#include <string_view>

#include "control/fileio/legacy_format_handler.h"

namespace vlk {

// What the owner of an auxiliary file moves through its handler. Results are file result codes;
// an operation the owner does not have answers 4.
class IAuxFileOwner {
public:
    virtual ~IAuxFileOwner() = default;
    // The page-index entries from the text of an index file, and into it.
    [[nodiscard]] virtual uint16_t LoadIndexEntries(plat::IStream* data) = 0;
    [[nodiscard]] virtual uint16_t SaveIndexEntries(plat::IStream* data) = 0;
    // The styles of a style file: kinds 1 to 3 the styles of that kind, 4 the document view
    // styles, 5 the document view styles with the file's code, 6 the page layout styles.
    [[nodiscard]] virtual uint16_t LoadStyles(plat::IStorage* storage, uint32_t styleKind, int32_t code) = 0;
    // Kinds 1 to 3 only.
    [[nodiscard]] virtual uint16_t SaveStyles(plat::IStorage* storage, uint32_t styleKind) = 0;
};

// What the auxiliary file code passes its handlers.
struct CAuxFileOptions {
    IAuxFileOwner* owner = nullptr;  // the object that asked for the file; none: every transfer answers 4
    std::u16string_view password;    // the file's password for the legacy loads (empty: none)
};

class CIndexFileHandler : public CLegacyFormatHandler {
public:
    explicit CIndexFileHandler(const CAuxFileOptions& options) : options_(options) {}

    // Records the code: the path channel for 1 and 2, the data channel for 18, else the storage.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    // The data channel for 18.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    // Nothing to read from a storage: 0.
    [[nodiscard]] uint16_t LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                           CLoadSaveOptions* options) override;
    // The owner's page-index entries from the data, and into it.
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    // The legacy load of the recorded code (1 version 3, 2 version 4) with the options' password;
    // without a converter only a version-3 document at its path can be read (a version-4 one
    // gives 5). Other codes: 4.
    [[nodiscard]] uint16_t LoadFromPath(std::u16string_view path, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;

    const CAuxFileOptions& Options() const { return options_; }
    // The code of the last load channel query; -1 before one.
    int32_t RecordedCode() const { return recordedCode_; }

private:
    CAuxFileOptions options_;
    int32_t recordedCode_ = -1;
};

class CStyleFileHandler : public CFormatHandler {
public:
    explicit CStyleFileHandler(const CAuxFileOptions& options) : options_(options) {}

    // The storage channel for 24, and for a document of version 7 or 8 (5, 6).
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    // The storage channel for 5, 6 and 24.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    // The owner's styles of the options' style kind (1 to 6; 4 for any other kind); of a
    // document only kind 4, its document view styles.
    [[nodiscard]] uint16_t LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                           CLoadSaveOptions* options) override;
    // Kinds 1 to 3; 4 for any other.
    [[nodiscard]] uint16_t SaveToStorage(plat::IStorage* storage, int32_t code, uint32_t saveFlags,
                                         CLoadSaveOptions* options) override;

    const CAuxFileOptions& Options() const { return options_; }

private:
    CAuxFileOptions options_;
};

}  // namespace vlk
