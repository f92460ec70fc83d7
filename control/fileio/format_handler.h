#pragma once
// Format handlers: each moves a document's content between the file that the converter opened
// and the control's document, for one family of formats. The converter makes one handler per
// load or save from the internal format code, asks through which channel it works and calls one
// of its transfer operations. Results are file result codes; an operation that a handler does
// not have answers 4.
//
// The native handlers (versions 5 to 8) hand the storage to the converter's
// LoadDocumentFromStorage and SaveDocumentToStorage, which reach the control's own load and
// save of a document storage.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CDocConverterBase;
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

    // Stores the converter; 0.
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

// The handler of the native formats that keep their document in a storage: a load of one of its
// codes goes through the storage channel; a save too when it writes into the kept file, makes a
// backup, goes through a converter name other than the version's, or the target's name has one
// of the code's extensions.
class CNativeFormatHandler : public CFormatHandler {
public:
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;

protected:
    explicit CNativeFormatHandler(std::span<const int32_t> codes) : codes_(codes) {}

private:
    bool Handles(int32_t code) const;

    std::span<const int32_t> codes_;  // a static table of the subclass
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
