// The host's clipboard members: text put on and read from the process clipboard, and an object
// copied out of its server, as another program on the desktop would.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/object_descriptor.h"
#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "platform/base/global_block.h"
#include "platform/com/class_registry.h"
#include "platform/objects/ole_persistence.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/code_page_932.h"
#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"
#include "platform/win/clipboard.h"

namespace khost {

namespace {

// Clipboard text ends with a NUL unit, which the reserve counts: "AB" gives 41 00 42 00 00 00,
// that is 2 * 2 + 2 = 6 bytes.
std::vector<uint8_t> Utf16Block(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * text.size() + 2);
    plat::LittleEndianAppender out(bytes);
    out.AppendInts(std::span<const char16_t>(text));
    out.Append(u'\0');
    return bytes;
}

// Code page 932 of the text, a character without a form there as '?'.
std::vector<uint8_t> Cp932Block(std::u16string_view text) {
    const std::string narrow = plat::Utf16ToCp932Lossy(text);
    std::vector<uint8_t> bytes(narrow.begin(), narrow.end());
    // The narrow form ends with one zero byte, not two.
    bytes.push_back(0);
    return bytes;
}

// The text of a block up to its first NUL, never past its end.
std::u16string TextOfBlock(uint32_t format, const std::vector<uint8_t>& bytes) {
    if (format == plat::win::kClipboardUnicodeText) {
        std::u16string text;
        plat::LittleEndianReader in(bytes);
        // A unit needs two whole bytes, so an odd last byte is ignored: a block of 5 bytes yields
        // at most 2 units.
        while (in.Remaining() >= sizeof(char16_t)) {
            const auto unit = in.Read<char16_t>();
            if (unit == 0) break;
            text.push_back(unit);
        }
        return text;
    }
    // A byte-wise search for the end is enough, because the second byte of a code page 932
    // character is never 0.
    size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    const std::string_view narrow(reinterpret_cast<const char*>(bytes.data()), end);
    return plat::Cp932ToUtf16(narrow, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

// A new object of the class offered as its server offers a copy: the source then owns the
// object's saved storage, its descriptor and its picture. Null when any of them fails.
plat::ComPtr<plat::COleDataSource> ObjectCopy(const plat::CLSID& clsid) {
    // The storage has to exist before the object, which is created on it and saved back into it
    // below.
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IOleObject> object;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out())) ||
        plat::Failed(plat::OleCreate(clsid, plat::IID_IOleObject, plat::OLERENDER_DRAW, nullptr, nullptr, storage.Get(),
                                     reinterpret_cast<void**>(object.Out())))) {
        return nullptr;
    }
    const auto persist = plat::QueryInterfaceOrNull<plat::IPersistStorage>(object.Get(), plat::IID_IPersistStorage);
    const auto data = plat::QueryInterfaceOrNull<plat::IDataObject>(object.Get(), plat::IID_IDataObject);
    // The true says that the object is saved into the storage it was created on.
    if (!persist || !data || plat::Failed(plat::OleSave(persist.Get(), storage.Get(), true))) return nullptr;
    // A save is finished only by SaveCompleted; null tells the object to keep the storage it has.
    static_cast<void>(persist->SaveCompleted(nullptr));
    if (plat::Failed(storage->Commit(0))) return nullptr;
    plat::gfx::Size extent{};
    if (plat::Failed(object->GetExtent(plat::DVASPECT_CONTENT, &extent))) return nullptr;
    const plat::FormatEtc asked{plat::CF_METAFILEPICT, plat::DVASPECT_CONTENT, -1, plat::TYMED_MFPICT};
    plat::StgMedium picture;
    // From here the picture belongs to this function until the source takes it, so the early
    // return below has to release it.
    if (plat::Failed(data->GetData(asked, &picture))) return nullptr;
    plat::GlobalBlock descriptor = vlk::MakeObjectDescriptor(clsid, plat::DVASPECT_CONTENT, extent.width, extent.height, 0,
                                                             0, 0, std::nullopt, std::nullopt);
    if (!descriptor) {
        plat::ReleaseStgMedium(&picture);
        return nullptr;
    }
    auto source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    plat::StgMedium embedding;
    embedding.tymed = plat::TYMED_ISTORAGE;
    // Detach gives the reference to the medium without releasing it, and the medium goes to the
    // source with the next call.
    embedding.storage = storage.Detach();
    source->CacheData(vlk::RegisteredFormat(vlk::kEmbedSourceFormatName), &embedding);
    source->CacheGlobalData(vlk::RegisteredFormat(vlk::kObjectDescriptorFormatName), descriptor.Release());
    source->CacheData(plat::CF_METAFILEPICT, &picture, &asked);
    return source;
}

}  // namespace

void CHostObject::SetClipboardObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    plat::CLSID clsid{};
    plat::ComPtr<plat::COleDataSource> copy;
    // An unknown ProgID and a failed copy both leave copy null and end in 0.
    if (plat::Succeeded(plat::TheClassRegistry().ClsidFromProgId(ArgumentText(args, 0), clsid))) copy = ObjectCopy(clsid);
    result.SetLong(copy && plat::Succeeded(plat::OleSetClipboard(copy.Get())) ? 1 : 0);
}

void CHostObject::SetClipboardText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    const std::u16string rtf = ArgumentText(args, 1);
    if (!plat::win::OpenClipboard(0)) {
        result.SetLong(0);
        return;
    }
    // Emptying comes first so that no format of the former content stays beside the new text. A
    // later failure does not bring the old content back; the && chain then skips the remaining
    // formats and the result is 0.
    bool put = plat::win::EmptyClipboard();
    put = put && plat::win::SetClipboardData(plat::win::kClipboardUnicodeText, Utf16Block(text));
    put = put && plat::win::SetClipboardData(plat::win::kClipboardText, Cp932Block(text));
    // The RTF is written as narrow bytes and is left out when the second argument is empty, which
    // does not count as a failure.
    if (!rtf.empty()) put = put && plat::win::SetClipboardData(vlk::RegisteredFormat(vlk::kRtfFormatName), Cp932Block(rtf));
    static_cast<void>(plat::win::CloseClipboard());  // opened just above
    result.SetLong(put ? 1 : 0);
}

void CHostObject::GetClipboardText(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string text;
    if (plat::win::OpenClipboard(0)) {
        // Unicode is asked for first because the code page 932 form may have lost characters. The
        // first format present decides, even when its text is empty.
        for (const uint32_t format : {plat::win::kClipboardUnicodeText, plat::win::kClipboardText}) {
            if (const std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(format)) {
                text = TextOfBlock(format, *bytes);
                break;
            }
        }
        static_cast<void>(plat::win::CloseClipboard());  // opened just above
    }
    // A clipboard that cannot be opened and one without text both give an empty string.
    SetResultText(result, text);
}

}  // namespace khost
