/*
 * Builds the fixed-size stamp record of an element and keeps it in the storage as a sibling
 * stream. The write and the removal both take the stream's name from ElementInfoStampName, so they
 * meet on the same stream. The version number is passed in ready-made; SelectedElementVersion
 * works it out from the info's selector and the stream descriptor.
 */
#include "control/fileio/element_info_stamp.h"

#include "platform/storage/element_name.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr char16_t kStampPrefix = u'\x03';

}  // namespace

std::u16string ElementInfoStampName(std::u16string_view elementName) {
    std::u16string name(1, kStampPrefix);
    name += elementName;
    return plat::IsValidElementName(name) ? name : std::u16string();
}

uint16_t SelectedElementVersion(const CDocElementInfo& info, const StreamDescriptor& descriptor) {
    if (info.versions[1] == 0) return 0;
    const uint16_t selector = info.versions[2];
    // The range test comes before the index: selector 1 reads versions[0], 2 reads versions[1],
    // and 0 or 3 gives 0 without touching the array.
    return selector == 1 || selector == 2 ? descriptor.versions[selector - 1] : 0;
}

std::array<uint8_t, kElementInfoStampBytes> ElementInfoRecord(const CDocElementInfo& info, uint16_t version) {
    std::array<uint8_t, kElementInfoStampBytes> record{};
    plat::BigEndianWriter writer{std::span<uint8_t>(record)};
    writer.Write(info.kind);
    writer.Write(info.flags);
    writer.Write(info.versions[0]);
    writer.Write(info.versions[1]);
    writer.Write(version);
    // Entries 3 to 6 follow; entry 2, the selector, is left out because the resolved version
    // stands in its place. The sizes 1+1+2+2+2+8+4 fill the 20 bytes exactly.
    for (int i = 0; i < 4; ++i) writer.Write(info.versions[3 + i]);
    writer.Write(info.value);
    return record;
}

plat::HRESULT WriteElementInfoStamp(plat::IStorage* storage, std::u16string_view elementName,
                                    const CDocElementInfo& info, uint16_t version) {
    const std::u16string name = ElementInfoStampName(elementName);
    if (name.empty()) return plat::STG_E_INVALIDNAME;
    const std::array<uint8_t, kElementInfoStampBytes> record = ElementInfoRecord(info, version);

    plat::ComPtr<plat::IStream> stream;
    plat::HRESULT hr = storage->CreateStream(
        name.c_str(), plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out());
    if (plat::Failed(hr)) return hr;
    uint32_t written = 0;
    hr = stream->Write(record.data(), static_cast<uint32_t>(record.size()), &written);
    // A short write that still reports success counts as a full medium.
    if (plat::Succeeded(hr) && written != record.size()) hr = plat::STG_E_MEDIUMFULL;
    return hr;
}

plat::HRESULT RemoveElementInfoStamp(plat::IStorage* storage, std::u16string_view elementName) {
    const std::u16string name = ElementInfoStampName(elementName);
    if (name.empty()) return plat::STG_E_FILENOTFOUND;
    return storage->DestroyElement(name.c_str());
}

}  // namespace vlk
