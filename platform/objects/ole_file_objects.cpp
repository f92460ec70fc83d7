/*
 * Finds the class of a file and makes embedded or linked objects from files. A file's first bytes
 * decide the way: a compound file names its own class and is copied into the caller's storage,
 * while the registry judges other files by those bytes and the extension. For these, an object is
 * created first and then told to load the file. Links are created empty and then given an absolute
 * source path; a link offered by a data object is reduced to its path and takes the same way.
 * Objects created here before their last step pass through one helper that undoes the client site
 * on failure.
 */
#include "platform/objects/ole_file_objects.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/compound_file_reader.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage_class.h"
#include "platform/util/file_io.h"
#include "platform/util/global_memory.h"
#include "platform/util/utf16_string.h"

namespace plat {
namespace {

// Enough of a file to know it by its first bytes.
constexpr size_t kLeadingBytes = 64;

// The dot is kept in the result: "dir/pic.bmp" gives ".bmp". A dot before the last separator
// belongs to a folder, so "a.b/c" gives an empty extension.
std::u16string_view ExtensionOf(std::u16string_view path) {
    const size_t dot = path.find_last_of(u'.');
    const size_t separator = path.find_last_of(u"\\/");
    if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && dot < separator)) return {};
    return path.substr(dot);
}

HRESULT ReadLeadingBytes(const std::string& path, std::vector<uint8_t>& leading) {
    FileReader reader;
    // The reader refuses what is not a regular file, so a device or FIFO never blocks here.
    if (reader.Open(path, SIZE_MAX, false) != 0) return MK_E_CANTOPENFILE;
    leading.resize(kLeadingBytes);
    size_t got = 0;
    if (reader.ReadAt(0, leading, &got) != 0) return MK_E_CANTOPENFILE;
    // A file shorter than 64 bytes is no failure: the buffer shrinks to what was really read, so
    // no padding zeros are taken for content.
    leading.resize(got);
    return S_OK;
}

// A link names its source by an absolute path, so it keeps finding the file wherever the
// program runs later; a path that cannot be made absolute is kept as given.
std::u16string AbsoluteSourcePath(const char16_t* path) {
    std::error_code error;
    // The error-code form reports failure without throwing a filesystem error. Normalising works
    // on the text alone: "/a/b/../c.bmp" becomes "/a/c.bmp" without a look at the disk.
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(Utf16ToUtf8(path)), error);
    return error ? std::u16string(path) : Utf8ToUtf16(absolute.lexically_normal().string());
}

// The class of a file whose first bytes are read into `leading`.
HRESULT ClassOfFile(const char16_t* path, const std::string& local, std::vector<uint8_t>& leading, CLSID* out) {
    *out = GUID_NULL;
    if (const HRESULT hr = ReadLeadingBytes(local, leading); Failed(hr)) return hr;
    if (StartsAsCompoundFile(leading)) {
        ComPtr<IStorage> root;
        if (Failed(OpenCompoundFile(local, STGM_READ | STGM_SHARE_DENY_WRITE, root.Out()))) return MK_E_CANTOPENFILE;
        CLSID recorded{};
        // A compound file without a recorded class is refused here; its extension is not tried
        // instead.
        if (Failed(ReadClassStg(root.Get(), &recorded)) || recorded == GUID_NULL) return MK_E_INVALIDEXTENSION;
        *out = recorded;
        return S_OK;
    }
    return TheClassRegistry().ClassOfFile(leading, ExtensionOf(path), out);
}

// Hands the object out as iid when the step that made it succeeded; otherwise the object loses
// its client site and goes.
HRESULT HandOut(const ComPtr<IUnknown>& object, HRESULT step, const IID& iid, void** out) {
    // A failed query is folded into the step, so an object lacking the wanted interface also loses
    // its site. The caller's pointer holds its own reference, which keeps the object alive once
    // the local one is dropped.
    if (Succeeded(step)) step = object->QueryInterface(iid, out);
    if (Failed(step)) {
        if (const auto oleObject = QueryInterfaceOrNull<IOleObject>(object.Get(), IID_IOleObject)) {
            static_cast<void>(oleObject->SetClientSite(nullptr));
        }
    }
    return step;
}

}  // namespace

HRESULT GetClassFile(const char16_t* path, CLSID* out) {
    if (!path || !out) return E_INVALIDARG;
    std::vector<uint8_t> leading;
    // The leading bytes serve only the detection here; OleCreateFromFile keeps them to choose its
    // way.
    return ClassOfFile(path, Utf16ToUtf8(path), leading, out);
}

HRESULT OleCreateFromFile(const CLSID& /*ignored*/, const char16_t* path, const IID& iid, uint32_t render,
                          const FormatEtc* format, IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!path || !storage) return E_INVALIDARG;
    CLSID clsid{};
    const std::string local = Utf16ToUtf8(path);
    std::vector<uint8_t> leading;
    if (const HRESULT hr = ClassOfFile(path, local, leading, &clsid); Failed(hr)) return hr;
    // The class found above is not used on this way: it has only shown that the file records one,
    // and OleLoad takes it from the copied storage.
    if (StartsAsCompoundFile(leading)) {
        ComPtr<IStorage> root;
        if (Failed(OpenCompoundFile(local, STGM_READ | STGM_SHARE_DENY_WRITE, root.Out()))) return MK_E_CANTOPENFILE;
        if (const HRESULT hr = root->CopyTo({}, storage); Failed(hr)) return hr;
        return OleLoad(storage, iid, site, out);
    }
    // Only IUnknown is asked for at first; the caller's interface is handed out after the file has
    // loaded, so a half-made object never reaches the caller.
    IUnknown* created = nullptr;
    if (const HRESULT hr = OleCreate(clsid, IID_IUnknown, render, format, site, storage, reinterpret_cast<void**>(&created));
        Failed(hr)) {
        return hr;
    }
    const auto object = ComPtr<IUnknown>::Attach(created);
    const auto persistFile = QueryInterfaceOrNull<IPersistFile>(object.Get(), IID_IPersistFile);
    // An object that cannot load files goes through the same helper with E_NOINTERFACE, so its
    // client site is cleared too.
    return HandOut(object, persistFile ? persistFile->Load(path, STGM_READ) : E_NOINTERFACE, iid, out);
}

HRESULT OleCreateLinkToFile(const char16_t* path, const IID& iid, uint32_t render, const FormatEtc* format,
                            IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!path || !storage) return E_INVALIDARG;
    // The class itself is not used further. Finding it proves that the source can be read and is
    // of a known kind before a link object is made.
    CLSID source{};
    if (const HRESULT hr = GetClassFile(path, &source); Failed(hr)) return hr;
    IUnknown* created = nullptr;
    if (const HRESULT hr =
            OleCreate(objects::kPictureLinkClsid, IID_IUnknown, render, format, site, storage, reinterpret_cast<void**>(&created));
        Failed(hr)) {
        return hr;
    }
    const auto object = ComPtr<IUnknown>::Attach(created);
    const auto link = QueryInterfaceOrNull<IOleLink>(object.Get(), IID_IOleLink);
    // The source is named only after creation, and a refusal of the path takes the object down
    // through the helper.
    return HandOut(object, link ? link->SetSourceDisplayName(AbsoluteSourcePath(path).c_str()) : E_NOINTERFACE, iid, out);
}

HRESULT OleCreateLinkFromData(IDataObject* data, const IID& iid, uint32_t render, const FormatEtc* format,
                              IOleClientSite* site, IStorage* storage, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!data || !storage) return E_INVALIDARG;
    const FormatEtc linkSource{RegisterClipboardFormat(u"Link Source"), DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    StgMedium medium;
    if (Failed(data->GetData(linkSource, &medium))) return DV_E_FORMATETC;
    // The pointer takes over the medium's reference, so each later return releases the stream.
    // Another medium kind gives a null pointer, which ends below in DV_E_FORMATETC.
    const auto stream = ComPtr<IStream>::Attach(medium.tymed == TYMED_ISTREAM ? medium.stream : nullptr);
    if (medium.tymed != TYMED_ISTREAM && medium.hGlobal != 0) static_cast<void>(GlobalFree(medium.hGlobal));
    if (medium.releaseObject) medium.releaseObject->Release();
    if (!stream) return DV_E_FORMATETC;
    ComPtr<IMoniker> moniker;
    // The giver may have left the stream's position at the end of what it wrote, so reading starts
    // from the beginning explicitly.
    if (const HRESULT hr = stream->Seek(0, STREAM_SEEK_SET, nullptr); Failed(hr)) return hr;
    if (const HRESULT hr = OleLoadFromStream(stream.Get(), moniker.Out()); Failed(hr)) return hr;
    // Only the moniker's display name is carried on, as a file path. The link is then built
    // afresh, with the same checks as one made straight from a file.
    std::u16string path;
    if (const HRESULT hr = moniker->GetDisplayName(&path); Failed(hr)) return hr;
    return OleCreateLinkToFile(path.c_str(), iid, render, format, site, storage, out);
}

}  // namespace plat
