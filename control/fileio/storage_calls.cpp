/*
 * Forwards calls to IStorage and IStream after checking for a null object and adapting the
 * arguments. Calls that take an element name go through WithWideName, which converts the name,
 * keeps the UTF-16 copy alive during the call and turns a memory shortage into a result code. The
 * stream calls need no name: where needed they clear an out count or join 32-bit halves into a
 * 64-bit value first. No state is kept between calls.
 */
#include "control/fileio/storage_calls.h"

#include <new>
#include <optional>
#include <string>

#include "control/fileio/element_info_stamp.h"
#include "platform/text/code_page_932.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The UTF-16 form of an 8-bit element name: null stays null.
struct WideName {
    // Get may be used only when valid is true; a null name counts as valid, since it needs no
    // conversion.
    bool valid = true;
    bool isNull = false;
    std::u16string text;

    explicit WideName(const char* name) {
        if (!name) {
            isNull = true;
            return;
        }
        std::optional<std::u16string> wide = plat::Cp932ToUtf16(name);
        valid = wide.has_value();
        if (valid) text = std::move(*wide);
    }
    // The pointer belongs to text, so it lasts only as long as this object. An empty name gives a
    // pointer to an empty string, not null.
    const char16_t* Get() const { return isNull ? nullptr : text.c_str(); }
};

// Runs call(wide name): STG_E_INVALIDNAME for a name that does not convert, and
// STG_E_INSUFFICIENTMEMORY when memory runs out on the way, so that nothing is thrown.
template <class Call>
[[nodiscard]] plat::HRESULT WithWideName(const char* name, Call&& call) {
    try {
        // The conversion and the call are both inside the try, so a bad_alloc from either becomes
        // a result code; other exceptions pass through.
        const WideName wide(name);
        if (!wide.valid) return plat::STG_E_INVALIDNAME;
        return call(wide);
    } catch (const std::bad_alloc&) {
        return plat::STG_E_INSUFFICIENTMEMORY;
    }
}

}  // namespace

plat::HRESULT OpenStorageStream(plat::IStorage* storage, const char* name, uint32_t mode, plat::IStream** out) {
    if (!storage) return plat::STG_E_INVALIDPOINTER;
    return WithWideName(
        name, [&](const WideName& wide) { return storage->OpenStream(wide.Get(), mode, out); });
}

plat::HRESULT OpenSubStorage(plat::IStorage* storage, const char* name, plat::IStorage* priority, uint32_t mode,
                       const char* const* exclude, plat::IStorage** out) {
    if (!storage) return plat::STG_E_INVALIDPOINTER;
    // Refused before the name is converted, since the OpenStorage call below takes neither
    // argument and they would otherwise be dropped unnoticed.
    if (priority || exclude) return plat::STG_E_INVALIDPARAMETER;
    return WithWideName(
        name, [&](const WideName& wide) { return storage->OpenStorage(wide.Get(), mode, out); });
}

plat::HRESULT CreateStorageA(plat::IStorage* storage, const char* name, uint32_t mode, plat::IStorage** out) {
    if (!storage) return plat::STG_E_INVALIDPOINTER;
    return WithWideName(
        name, [&](const WideName& wide) { return storage->CreateStorage(wide.Get(), mode, out); });
}

plat::HRESULT DestroyStorageElement(plat::IStorage* storage, const char* name) {
    if (!storage) return plat::STG_E_INVALIDPOINTER;
    return WithWideName(name, [&](const WideName& wide) {
        const plat::HRESULT hr = storage->DestroyElement(wide.Get());
        // The stamp describes the element: it goes only with the element. Its own result is not
        // the caller's concern.
        if (plat::Succeeded(hr)) static_cast<void>(RemoveElementInfoStamp(storage, wide.text));
        return hr;
    });
}

bool RemoveElementIfPresent(plat::IStorage* storage, const char* name) {
    const plat::HRESULT hr = DestroyStorageElement(storage, name);
    // A null storage or a name that does not convert gives false too, because only these two
    // outcomes show that the element is gone.
    return plat::Succeeded(hr) || hr == plat::STG_E_FILENOTFOUND;
}

plat::HRESULT CommitStorage(plat::IStorage* storage, uint32_t flags) {
    return storage ? storage->Commit(flags) : plat::STG_E_INVALIDPOINTER;
}

plat::HRESULT CommitStream(plat::IStream* stream, uint32_t flags) {
    return stream ? stream->Commit(flags) : plat::STG_E_INVALIDPOINTER;
}

plat::HRESULT SetStreamSize(plat::IStream* stream, uint32_t sizeLow, uint32_t sizeHigh) {
    if (!stream) return plat::STG_E_INVALIDPOINTER;
    // The low half comes first: sizeLow 0x10 and sizeHigh 1 give 0x100000010 bytes.
    return stream->SetSize(plat::JoinHalves64(sizeLow, sizeHigh));
}

uint32_t ReleaseStorage(plat::IStorage* storage) { return storage ? storage->Release() : 0; }

uint32_t ReleaseStream(plat::IStream* stream) { return stream ? stream->Release() : 0; }

plat::HRESULT ReadStream(plat::IStream* stream, void* buffer, uint32_t byteCount, uint32_t* bytesRead) {
    // Cleared here so that a null stream, which never reaches Read, still leaves a count of 0.
    if (bytesRead) *bytesRead = 0;
    return stream ? stream->Read(buffer, byteCount, bytesRead) : plat::STG_E_INVALIDPOINTER;
}

plat::HRESULT WriteStream(plat::IStream* stream, const void* data, uint32_t byteCount, uint32_t* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    return stream ? stream->Write(data, byteCount, bytesWritten) : plat::STG_E_INVALIDPOINTER;
}

plat::HRESULT SeekStream(plat::IStream* stream, uint32_t offsetLow, int32_t offsetHigh, uint32_t origin,
                   uint64_t* newPosition) {
    if (!stream) return plat::STG_E_INVALIDPOINTER;
    // Joined unsigned and then taken as signed, so a backward move works: offsetLow 0xFFFFFFF0
    // with offsetHigh -1 is -16.
    const auto offset = static_cast<int64_t>(plat::JoinHalves64(offsetLow, static_cast<uint32_t>(offsetHigh)));
    return stream->Seek(offset, origin, newPosition);
}

plat::HRESULT CreateLibraryStream(plat::IStorage* storage, const char* name, uint32_t mode, bool, plat::IStream** out) {
    if (!storage) return plat::STG_E_INVALIDPOINTER;
    return WithWideName(
        name, [&](const WideName& wide) { return storage->CreateStream(wide.Get(), mode, out); });
}

}  // namespace vlk
