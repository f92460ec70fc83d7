// An object of the older document format as a frame's item: the first byte chooses the stream
// the rest goes into (the flat layout, the first OLE's layout, a kept object, or a picture
// only), the next 16 bytes are the placement record. Whatever loads writes back in the older
// format and loads again from what it wrote, and an object kept with its storage writes that
// storage back unchanged.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/frames/client_document.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/com/class_registry.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/util/byte_order.h"

namespace {

using kelto::fuzz::Check;

constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr const char16_t* kStreams[] = {u"VLSG_0020002300010", u"VLSG_0020002000010", u"VLSG_0000002800010",
                                        u"VLSG_0020000C00010"};

std::vector<uint8_t> Bytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    plat::StatStg stat;
    if (plat::Failed(storage->OpenStream(name, kRead, stream.Out())) || plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME))) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    if (!bytes.empty()) Check(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 17) return 0;
    static const bool registered = plat::Succeeded(plat::objects::RegisterStandInServers(plat::TheClassRegistry()));
    Check(registered);
    const std::span<const uint8_t> placement(data + 1, 16);
    const std::span<const uint8_t> content(data + 17, size - 17);
    const char16_t* streamName = kStreams[data[0] % 4];

    plat::ComPtr<plat::IStorage> file;
    plat::ComPtr<plat::IStorage> object;
    if (plat::Failed(plat::CreateMemoryStorage(file.Out())) || plat::Failed(file->CreateStorage(u"VLFM_0001", kCreate, object.Out())) ||
        !kelto::fuzz::StreamOf(object.Get(), streamName, content) ||
        !kelto::fuzz::StreamOf(object.Get(), kStreams[3], content.first(content.size() < 64 ? content.size() : 64))) {
        return 0;
    }
    object.Reset();
    std::vector<uint8_t> record(476, 0);
    plat::StoreLittle<uint16_t>(record.data(), 1);
    plat::StoreLittle<uint16_t>(record.data() + 2, 476);
    plat::StoreLittle<uint32_t>(record.data() + 4, 32);
    plat::StoreLittle<uint32_t>(record.data() + 72, plat::LoadLittle<uint32_t>(placement.data() + 8));
    plat::StoreLittle<uint32_t>(record.data() + 76, plat::LoadLittle<uint32_t>(placement.data() + 12));
    plat::StoreLittle<uint16_t>(record.data() + 468, 1);

    vlk::CVireClientDoc document;
    auto made = std::make_unique<vlk::CVadFrameInfo>(-1);
    vlk::CVadFrameInfo* item = made.get();
    Check(document.AddItem(std::move(made)));
    int16_t status = 0;
    if (item->LoadFromOldFormat(file.Get(), record, placement, &status) == 0) {
        Check(item->GetStatus() != 1 && item->GetOldFormatKind() == 0);
        return 0;
    }
    const int32_t kind = item->GetOldFormatKind();
    Check(kind >= 1 && kind <= 4);
    for (const int32_t form : {1, 2}) {
        plat::ComPtr<plat::IStorage> target;
        Check(plat::Succeeded(plat::CreateMemoryStorage(target.Out())));
        std::vector<uint8_t> outRecord(476, 0);
        std::vector<uint8_t> outPlacement(16, 0);
        outPlacement[0] = 1;
        const int32_t saved = item->SaveToOldFormat(target.Get(), 2, outRecord, outPlacement, form);
        if (kind < 3) {
            // What the item wrote, in either layout, loads again.
            if (saved != 1) continue;
            auto again = std::make_unique<vlk::CVadFrameInfo>(-1);
            vlk::CVadFrameInfo* reloaded = again.get();
            Check(document.AddItem(std::move(again)));
            Check(reloaded->LoadFromOldFormat(target.Get(), outRecord, outPlacement, nullptr) == 1);
            Check(reloaded->GetOldFormatKind() == form);
            continue;
        }
        // A kept object goes back as it came.
        Check(saved == 1);
        Check(std::vector<uint8_t>(outPlacement) == std::vector<uint8_t>(placement.begin(), placement.end()));
        plat::ComPtr<plat::IStorage> copy;
        Check(plat::Succeeded(target->OpenStorage(u"VLFM_0002", kRead, copy.Out())));
        for (const char16_t* name : kStreams) {
            plat::ComPtr<plat::IStorage> original;
            Check(plat::Succeeded(file->OpenStorage(u"VLFM_0001", kRead, original.Out())));
            Check(Bytes(copy.Get(), name) == Bytes(original.Get(), name));
        }
    }
    return 0;
}
