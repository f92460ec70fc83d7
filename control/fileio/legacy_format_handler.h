#pragma once
// The handlers of the legacy versions 3 and 4, which move whole files through their path, and of
// the formats of external converters (codes from 100 other than 102 and 105). The legacy
// converters and the external converters are not part of the engine yet: their loads, saves and
// creation answer 4.

#include <memory>

#include "control/fileio/format_handler.h"

namespace vlk {

// The defaults of the base; the common base of the legacy and external-converter handlers.
class CLegacyFormatHandler : public CFormatHandler {};

// Version 4: loads and saves through the path.
class CFormatHandlerV4 : public CLegacyFormatHandler {
public:
    // The path channel for code 2.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    // The path channel for code 2 with the backup flag, or when the target's name can be read.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadFromPath(std::u16string_view path, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t SaveToPath(std::u16string_view path, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;
};

// Version 3: loads through the path; it is never saved.
class CFormatHandlerV3 : public CLegacyFormatHandler {
public:
    // The path channel for code 1.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    // None.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadFromPath(std::u16string_view path, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
};

// The handler of an external converter's format; the converter makes it for codes from 100
// other than 102 and 105 and asks it to Create before anything else.
class CExtConverterHandler : public CLegacyFormatHandler {
public:
    // Binds the handler to the external converter of code.
    [[nodiscard]] uint16_t Create(int32_t code, int32_t reserved);
};

// A new external-converter handler; null when memory runs out.
[[nodiscard]] std::unique_ptr<CExtConverterHandler> NewExternalConverterHandler();

}  // namespace vlk
