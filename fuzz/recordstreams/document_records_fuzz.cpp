// Reads arbitrary bytes as the document record stream (kind 0x10) of a storage, in a main pass
// and in a frame pass. What a main pass reads must finish the load, write back and read back to
// the same kept bodies. A document whose style, frame and link tables are joined to the pass
// loads the stream; when it saves, another document loads what it saved to as many page styles
// and numbering marks.
#include <cstdint>
#include <memory>
#include <vector>

#include "control/document/document_settings_model.h"
#include "control/document/record_frame_layout.h"
#include "control/document/record_tables_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/style_frame_link_steps.h"
#include "fuzz/common/fuzz_stream.h"
#include "fuzz/style_streams/style_fuzz_document.h"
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
    steps.settleSettings = steps.registerStyles = steps.prepareSettings = [] { return 1; };
    return steps;
}

// A main pass over a whole document with the style, frame and link tables joined.
struct JoinedPass {
    vlk::CDocumentSettingsModel settingsModel;
    std::unique_ptr<vlk::StyleFrameLinkTables> tables;
    vlk::CRecordSerializer serializer;

    JoinedPass(vlk::CDocumentModel& model, plat::IStorage* storage, bool saving)
        : settingsModel(model, saving), serializer(Document(model), DocumentRecordsOnly()) {
        vlk::RecordPass pass;
        pass.kind = vlk::record_pass_kind::kMain;
        pass.formatCode = 4;
        pass.saving = saving;
        serializer.Setup(pass, storage);
        tables = std::make_unique<vlk::StyleFrameLinkTables>(serializer.Pass());
        vlk::BindStyleFrameLinkSteps(serializer, *tables, vlk::RecordTablesDocumentOf(model, settingsModel), {});
    }

    static vlk::RecordSerializerDocument Document(vlk::CDocumentModel& model) {
        vlk::RecordSerializerDocument document;
        document.frames = [&model] { return model.GetFrameTable(); };
        document.notes = [&model](bool create) { return model.GetNoteTable(create ? 1 : 0); };
        document.frameLayout = vlk::FrameLayoutLookupOf(model.GetLayoutManager());
        document.specialTextStyle = vlk::SpecialTextStyleOf(model.GetStyleSheet());
        return document;
    }
    int32_t Load() {
        const int32_t read = serializer.ReadAll();
        return read == 1 ? serializer.FinishLoad() : read;
    }
    int32_t Save() {
        int32_t saved = serializer.PrepareSave();
        if (saved == 1) saved = serializer.CheckFramesForSave();
        if (saved == 1) saved = serializer.Steps().finishFrameRecords();
        return saved == 1 ? serializer.WriteAll() : saved;
    }
};

int32_t NumberingMarks(vlk::CDocumentModel& model) {
    const vlk::CNumberingSettings* numbering = model.GetNumberingSettings(1);
    return numbering != nullptr ? numbering->GetCount() : 0;
}

// Loads the storage into a document with the joined tables; what loads and saves loads again.
void LoadSaveLoad(plat::IStorage* storage) {
    plat::Registry registry;
    vlk::style_fuzz::FuzzDocument first(registry);
    if (JoinedPass(first.Model(), storage, false).Load() != 1) return;
    plat::ComPtr<plat::IStorage> copy;
    Check(!plat::Failed(plat::CreateMemoryStorage(copy.Out())));
    if (JoinedPass(first.Model(), copy.Get(), true).Save() != 1) return;
    vlk::style_fuzz::FuzzDocument second(registry);
    Check(JoinedPass(second.Model(), copy.Get(), false).Load() == 1);
    Check(second.Sheet().GetPageStyleCount() == first.Sheet().GetPageStyleCount());
    Check(NumberingMarks(second.Model()) == NumberingMarks(first.Model()));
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

    LoadSaveLoad(storage.Get());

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
