#pragma once
// External converters: in-process COM objects that other products install and register for a
// format code, which convert a foreign format to and from the document. A converter offers at
// least one of three interfaces, which differ only in what a load reads and a save writes: a
// storage, a data stream or a file path. Their methods, after IUnknown's:
//   Initialize (the document's automation interface; the converter takes a reference)
//   LoadChannel, SaveChannel (code, flags, options) -> 16-bit channel
//   LoadKind, SaveKind (the address of the caller's temporary path, which the caller sets
//       before the load or save and the converter may read then) -> 16-bit kind; the high byte
//       0x02 asks for a version-6 intermediate document at that path
//   Load, Save (source or target, [password,] code, flags, options) -> 16-bit file result
// `options` is the caller's options record, passed through untouched.
//
// The system contains no converter. The stand-in (RegisterExternalConverterStandIn) is one
// whose answers a test or a demo scripts, and which records what it was asked; it converts
// nothing: a path save writes the script's bytes to its target path, and nothing else touches a
// file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace plat {

// {B1376506-3ED8-11D0-B09B-0020AFD80425}
inline constexpr IID IID_IStorageConverter{0xB1376506, 0x3ED8, 0x11D0, {0xB0, 0x9B, 0x00, 0x20, 0xAF, 0xD8, 0x04, 0x25}};
// {B1376504-3ED8-11D0-B09B-0020AFD80425}
inline constexpr IID IID_IDataConverter{0xB1376504, 0x3ED8, 0x11D0, {0xB0, 0x9B, 0x00, 0x20, 0xAF, 0xD8, 0x04, 0x25}};
// {B1376508-3ED8-11D0-B09B-0020AFD80425}
inline constexpr IID IID_IPathConverter{0xB1376508, 0x3ED8, 0x11D0, {0xB0, 0x9B, 0x00, 0x20, 0xAF, 0xD8, 0x04, 0x25}};
// The class of the SGML converter, which is not looked up in the registry.
// {7B62DD30-535B-11D0-9688-00C04FD5EDA4}
inline constexpr CLSID CLSID_SgmlConverter{0x7B62DD30, 0x535B, 0x11D0, {0x96, 0x88, 0x00, 0xC0, 0x4F, 0xD5, 0xED, 0xA4}};

// What the three interfaces share.
class IConverterCommon : public IUnknown {
public:
    virtual uint16_t Initialize(IUnknown* document) = 0;
    virtual uint16_t LoadChannel(int32_t code, uint32_t flags, uintptr_t options) = 0;
    virtual uint16_t SaveChannel(int32_t code, uint32_t flags, uintptr_t options) = 0;
    virtual uint16_t LoadKind(const std::u16string* temporaryPath) = 0;
    virtual uint16_t SaveKind(const std::u16string* temporaryPath) = 0;

protected:
    ~IConverterCommon() = default;
};

class IStorageConverter : public IConverterCommon {
public:
    virtual uint16_t Load(IStorage* source, int32_t code, uint32_t flags, uintptr_t options) = 0;
    virtual uint16_t Save(IStorage* target, int32_t code, uint32_t flags, uintptr_t options) = 0;

protected:
    ~IStorageConverter() = default;
};

class IDataConverter : public IConverterCommon {
public:
    virtual uint16_t Load(IStream* source, int32_t code, uint32_t flags, uintptr_t options) = 0;
    virtual uint16_t Save(IStream* target, int32_t code, uint32_t flags, uintptr_t options) = 0;

protected:
    ~IDataConverter() = default;
};

class IPathConverter : public IConverterCommon {
public:
    virtual uint16_t Load(std::u16string_view path, std::u16string_view password, int32_t code, uint32_t flags,
                          uintptr_t options) = 0;
    virtual uint16_t Save(std::u16string_view path, std::u16string_view password, int32_t code, uint32_t flags,
                          uintptr_t options) = 0;

protected:
    ~IPathConverter() = default;
};

// ---- The stand-in converter. ----

enum class ConverterInterface : uint8_t { kNone, kStorage, kData, kPath };

struct ExternalConverterScript {
    ConverterInterface offers = ConverterInterface::kPath;
    uint16_t loadChannel = 0;
    uint16_t saveChannel = 0;
    uint16_t loadKind = 0;
    uint16_t saveKind = 0;
    uint16_t loadResult = 4;  // without a script of its own: nothing is converted
    uint16_t saveResult = 4;
    std::vector<uint8_t> savedBytes;  // what a path save writes to its target path
};

struct ExternalConverterRecord {
    uint32_t instances = 0;      // objects made
    bool initializedWithDocument = false;
    uint32_t loads = 0;
    uint32_t saves = 0;
    std::u16string lastPath;           // of a path load or save
    std::u16string temporaryPathAtSave;  // the caller's temporary path when the save ran
    // The first bytes of the file at that path when the save ran (empty: none there).
    std::vector<uint8_t> temporaryFileHead;
};

// Registers the stand-in under the class with the process's class registry, answering as the
// script says; registering again replaces the script and clears the record.
[[nodiscard]] HRESULT RegisterExternalConverterStandIn(const CLSID& clsid, ExternalConverterScript script);
[[nodiscard]] HRESULT UnregisterExternalConverterStandIn(const CLSID& clsid);
ExternalConverterRecord GetExternalConverterRecord(const CLSID& clsid);

}  // namespace plat
