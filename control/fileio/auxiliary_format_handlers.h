#pragma once
// The two handlers that the auxiliary file code drives like the converter drives the others:
// the index-file handler (page-index entries, code 23) and the style-file handler (styles, code
// 24). They hold the options that the auxiliary file code passes instead of a converter. The
// page-index entries, the style sheets and the legacy converters that their transfers reach are
// not part of the engine yet: those transfers answer 4.

#include <cstdint>

#include "control/fileio/legacy_format_handler.h"

namespace vlk {

class CAuxFile;

// What the auxiliary file code passes its handlers.
struct CAuxFileOptions {
    CAuxFile* owner = nullptr;  // the auxiliary file code's object
    uint32_t styleKind = 0;     // the styles a style file moves: 1-3 style kinds, 4-6 document styles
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
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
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

    // The storage channel for 24.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    // The storage channel for 5, 6 and 24.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                           CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t SaveToStorage(plat::IStorage* storage, int32_t code, uint32_t saveFlags,
                                         CLoadSaveOptions* options) override;

    const CAuxFileOptions& Options() const { return options_; }

private:
    CAuxFileOptions options_;
};

}  // namespace vlk
