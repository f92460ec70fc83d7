// Reads arbitrary bytes as the document record stream (kind 0x10) of a storage, in a main pass
// and in a frame pass. What a main pass reads must finish the load, write back and read back to
// the same kept bodies.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/links/note_table.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/record_serializer.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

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

std::vector<uint8_t> BytesOf(vlk::KeptRecordBody& body) {
    if (!body.Exists()) return {};
    std::vector<uint8_t> bytes(body.Buffer()->Size());
    Check(body.Buffer()->Read(0, bytes) == bytes.size());
    return bytes;
}

std::vector<vlk::KeptRecordBody*> KeptBodies(vlk::CRecordSerializer& serializer) {
    return {&serializer.LayoutBoxRecords(), &serializer.FrameDocuments(), &serializer.FramePictures(),
            &serializer.MergeFieldRecords()};
}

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
    const std::vector<vlk::KeptRecordBody*> read = KeptBodies(main.serializer);
    const std::vector<vlk::KeptRecordBody*> written = KeptBodies(writer.serializer);
    for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i]->Exists()) continue;
        const std::vector<uint8_t> bytes = BytesOf(*read[i]);
        written[i]->Buffer()->Empty();
        Check(written[i]->Buffer()->Insert(0, bytes));
        written[i]->NoteFieldCount(read[i]->FieldCount());
    }
    Check(writer.serializer.WriteAll() == 1);

    Pass again(copy.Get(), vlk::record_pass_kind::kMain, false);
    Check(again.serializer.ReadAll() == 1);
    const std::vector<vlk::KeptRecordBody*> back = KeptBodies(again.serializer);
    for (size_t i = 0; i < read.size(); ++i) {
        Check(back[i]->FieldCount() == read[i]->FieldCount());
        // A body with no fields comes back as a body with no fields, whatever bytes followed its count.
        if (read[i]->FieldCount() != 0) Check(BytesOf(*back[i]) == BytesOf(*read[i]));
    }
    return 0;
}
