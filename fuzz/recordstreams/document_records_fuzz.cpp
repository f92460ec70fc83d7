// Reads arbitrary bytes as the document record stream (kind 0x10) of a storage, in a main pass
// and in a frame pass. What a main pass reads must finish the load, write back and read back to
// the same kept bodies.
#include <cstdint>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/links/note_table.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/record_serializer.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace {

using kelto::fuzz::Check;

// The steps of the other tables succeed without touching anything, so that the pass reaches
// the document records and what follows them.
vlk::RecordSerializerSteps DocumentRecordsOnly() {
    vlk::RecordSerializerSteps steps = vlk::NotBuiltRecordSteps();
    steps.readStoredTexts = steps.writeStoredTexts = [](plat::IStorage*) { return 1; };
    steps.writeSettings = steps.writeGroupingFiles = [](plat::IStream*) { return vlk::kRecordNothingToWrite; };
    steps.settleSettings = steps.registerStyles = [] { return 1; };
    return steps;
}

struct Pass {
    vlk::CDocFrameTable frames{nullptr};
    vlk::CNoteTable notes;
    vlk::CRecordSerializer serializer;

    Pass(plat::IStorage* storage, int32_t kind, bool saving)
        : serializer(Document(), DocumentRecordsOnly()) {
        vlk::RecordPass pass;
        pass.kind = kind;
        pass.formatCode = 3;
        pass.saving = saving;
        serializer.Setup(pass, storage);
    }

    vlk::RecordSerializerDocument Document() {
        vlk::RecordSerializerDocument document;
        document.frames = [this] { return &frames; };
        document.notes = [this](bool) { return &notes; };
        return document;
    }
};

// The body as its writer writes it; empty when it does not exist.
std::vector<uint8_t> BytesOf(const vlk::KeptRecordBody& body) {
    plat::ComPtr<plat::IStorage> storage;
    Check(!plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(storage.Get(), u"k");
    Check(static_cast<bool>(stream));
    uint32_t length = 0;
    if (body.Write(stream.Get(), &length) != 1) return {};
    std::vector<uint8_t> bytes(length);
    uint32_t got = 0;
    Check(!plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    Check(length == 0 || (!plat::Failed(stream->Read(bytes.data(), length, &got)) && got == length));
    return bytes;
}

constexpr uint16_t kKeptTags[] = {0x4101, 0x4102, 0x4103, 0x4111};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    {
        plat::ComPtr<plat::IStream> stream = vlk::CreateRecordStream(storage.Get(), vlk::RecordStreamId::OfKind(0x10));
        if (!stream || vlk::WriteRecordBytes(stream.Get(), {data, size}) != 1) return 0;
    }
    Pass frame(storage.Get(), vlk::record_pass_kind::kFrame, false);
    (void)frame.serializer.ReadAll();

    Pass main(storage.Get(), vlk::record_pass_kind::kMain, false);
    if (main.serializer.ReadAll() != 1 || main.serializer.FinishLoad() != 1) return 0;

    plat::ComPtr<plat::IStorage> copy;
    if (plat::Failed(plat::CreateMemoryStorage(copy.Out()))) return 0;
    Pass writer(copy.Get(), vlk::record_pass_kind::kMain, true);
    for (const uint16_t tag : kKeptTags) {
        const vlk::KeptRecordBody& read = *main.serializer.FrameBodies().BodyOfTag(tag);
        if (!read.Exists()) continue;
        const std::vector<uint8_t> bytes = BytesOf(read);
        plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(copy.Get(), u"k", bytes);
        Check(static_cast<bool>(stream));
        Check(writer.serializer.FrameBodies().BodyOfTag(tag)->Read(stream.Get(), static_cast<uint32_t>(bytes.size())) == 1);
    }
    Check(writer.serializer.WriteAll() == 1);

    Pass again(copy.Get(), vlk::record_pass_kind::kMain, false);
    Check(again.serializer.ReadAll() == 1);
    for (const uint16_t tag : kKeptTags) {
        const vlk::KeptRecordBody& read = *main.serializer.FrameBodies().BodyOfTag(tag);
        const vlk::KeptRecordBody& back = *again.serializer.FrameBodies().BodyOfTag(tag);
        Check(back.Fields().FieldCount() == read.Fields().FieldCount());
        Check(BytesOf(back) == BytesOf(read));
    }
    return 0;
}
