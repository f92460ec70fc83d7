#pragma once
// Format handlers: each moves a document's content between the file that the converter opened
// and the control's document, for one family of formats. The converter makes one handler per
// load or save from the internal format code, asks through which channel it works and calls one
// of its transfer operations. Results are file result codes; an operation that a handler does
// not have answers 4.
//
// The base's storage operations hand the storage to the converter's LoadDocumentFromStorage and
// SaveDocumentToStorage, which reach the control's own load and save of a document storage; the
// native handlers (versions 5 to 8) do no more. The other families have files of their own:
// text, link text and HTML (text_format_handler.h, html_format_handler.h), RTF
// (rtf_format_handler.h), the legacy versions and external converters
// (legacy_format_handler.h), and the index and style files of the auxiliary file code
// (auxiliary_format_handlers.h).

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CDocConverterBase;
class CVireonControl;
class IFormatTransfer;
struct CLoadSaveOptions;

// The channels through which a handler moves content.
namespace converter_channel {
inline constexpr uint16_t kNone = 0;       // the handler cannot do this
inline constexpr uint16_t kPath = 0x200;   // it is given the file's path and does everything itself
inline constexpr uint16_t kStorage = 0x400;  // it is given the storage of the opened file
inline constexpr uint16_t kData = 0x600;   // it is given a data interface of the opened file
// Bit 0 of the converter's channel field during a save: the converter name differs from the
// file's version, so the native handlers accept a target of any extension.
inline constexpr uint16_t kNameDiffersFromVersion = 0x1;
}  // namespace converter_channel

class CFormatHandler {
public:
    CFormatHandler() = default;
    virtual ~CFormatHandler() = default;
    CFormatHandler(const CFormatHandler&) = delete;
    CFormatHandler& operator=(const CFormatHandler&) = delete;

    // Stores the converter (none for the auxiliary handlers); 0.
    [[nodiscard]] virtual uint16_t Attach(CDocConverterBase* converter, CLoadSaveOptions* options);
    // The channel of a load or a save of code (0: none).
    [[nodiscard]] virtual uint16_t LoadChannel(int32_t code, uint32_t loadFlags);
    [[nodiscard]] virtual uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                                   CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                                CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t LoadFromPath(std::u16string_view path, int32_t code, uint32_t loadFlags,
                                                CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t SaveToStorage(plat::IStorage* storage, int32_t code, uint32_t saveFlags,
                                                 CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                              CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t SaveToPath(std::u16string_view path, int32_t code, uint32_t saveFlags,
                                              CLoadSaveOptions* options);

protected:
    CDocConverterBase* Converter() const { return converter_; }

private:
    CDocConverterBase* converter_ = nullptr;
};

// The services of the control's document that the handlers of foreign formats use; null without
// a control or when its document model offers none.
IFormatTransfer* FormatTransferOf(CVireonControl* control);

// A handler that answers one channel for the codes of its table and none for any other.
[[nodiscard]] uint16_t ChannelForCodes(int32_t code, std::span<const int32_t> codes, uint16_t channel);

// The handler of the native formats that keep their document in a storage: a load of one of its
// codes goes through the storage channel; a save too when the save flags have one of the
// handler's bits (a backup, a write into the kept file), the converter name is not the version's
// own (versions 6 to 8), or the target's name has one of the code's extensions.
class CNativeFormatHandler : public CFormatHandler {
public:
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;

protected:
    CNativeFormatHandler(std::span<const int32_t> codes, uint32_t anyNameSaveFlags, bool anyNameWhenNameDiffers)
        : codes_(codes), anyNameSaveFlags_(anyNameSaveFlags), anyNameWhenNameDiffers_(anyNameWhenNameDiffers) {}

private:
    std::span<const int32_t> codes_;  // a static table of the subclass
    uint32_t anyNameSaveFlags_;       // save flags that take any target name
    bool anyNameWhenNameDiffers_;     // a converter name other than the version's takes any name
};

// Versions 7 and 8, documents and templates.
class CFormatHandlerV78 : public CNativeFormatHandler {
public:
    CFormatHandlerV78();
};

// Version 6, document and template.
class CFormatHandlerV6 : public CNativeFormatHandler {
public:
    CFormatHandlerV6();
};

// Version 5, document and template.
class CFormatHandlerV5 : public CNativeFormatHandler {
public:
    CFormatHandlerV5();
};

}  // namespace vlk
