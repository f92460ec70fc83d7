#pragma once
// The handlers of the legacy versions 3 and 4, which move whole files through their path
// (legacy_conversion.h), and of the formats of external converters (codes from 100 other than
// 102 and 105), in-process COM objects registered by class identifier.

#include <memory>
#include <string>

#include "control/fileio/format_handler.h"
#include "platform/modules/converters/external_converter.h"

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
// other than 102 and 105 and asks it to Create before anything else. The converter object is
// found by the class identifier that the registry keeps for the code (code 101, SGML, has a class
// of its own) and keeps one of its three interfaces (external_converter.h). Intermediate files
// live in a private folder of the handler, which goes with it.
class CExtConverterHandler : public CLegacyFormatHandler {
public:
    CExtConverterHandler();
    ~CExtConverterHandler() override;

    // Binds the handler to the external converter of code: 5 without a registered class for the
    // code or when the object cannot be made, 80 when it offers none of the interfaces.
    [[nodiscard]] uint16_t Create(int32_t code, int32_t reserved);
    // The converter's channel; its kind is recorded.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                           CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadFromPath(std::u16string_view path, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t SaveToStorage(plat::IStorage* storage, int32_t code, uint32_t saveFlags,
                                         CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t SaveToPath(std::u16string_view path, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;

private:
    struct ConverterObject;
    // The converter's interface that the handler kept.
    plat::IConverterCommon* Common() const;
    // Makes the private folder when it has none yet; false when it cannot be made.
    [[nodiscard]] bool EnsureFolder();
    // The intermediate path of a kind that asks for one: the name of `path` with the extension
    // "QBW" in the private folder.
    [[nodiscard]] uint16_t PrepareIntermediate(uint16_t kind, std::u16string_view path);
    // The step after a successful load, by the load kind; the intermediate goes in any case.
    [[nodiscard]] uint16_t FinishLoad(uint32_t loadFlags, CLoadSaveOptions* options);
    // The version-6 copy of the document that a save kind asks for.
    [[nodiscard]] uint16_t PrepareSave(std::u16string_view path, uint32_t saveFlags, CLoadSaveOptions* options);
    void DropIntermediate();

    std::unique_ptr<ConverterObject> object_;
    uint16_t loadKind_ = 0;
    uint16_t saveKind_ = 0;
    std::u16string temporaryPath_;
};

// A new external-converter handler; null when memory runs out.
[[nodiscard]] std::unique_ptr<CExtConverterHandler> NewExternalConverterHandler();

}  // namespace vlk
