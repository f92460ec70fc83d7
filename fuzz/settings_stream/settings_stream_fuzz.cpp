// Reads arbitrary bytes as a document settings stream, in a main and in a frame pass, and as
// the packed body of every settings block. A body unpacks to a block that packs and unpacks
// again to the same block; a stream that reads and holds every block it needs writes, and what
// it wrote reads back to the same blocks, text length, side data and anchors.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/side_data_store.h"
#include "control/records/doc_serializer.h"
#include "control/records/record_streams.h"
#include "control/records/settings_bodies.h"
#include "control/recordstreams/document_settings.h"
#include "control/recordstreams/settings_block_table.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/recordstreams/echo_settings_model.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

void ExerciseBodies(std::span<const uint8_t> data) {
    for (uint8_t form = 0; form <= static_cast<uint8_t>(SettingsBodyForm::kStyleFlags); ++form) {
        const auto bodyForm = static_cast<SettingsBodyForm>(form);
        const SettingsBodyShape shape = ShapeOfSettingsBody(bodyForm);
        if (data.size() < shape.bodySize) continue;
        std::vector<uint8_t> block(shape.blockSize);
        std::vector<uint8_t> body(shape.bodySize);
        std::vector<uint8_t> again(shape.blockSize);
        Check(UnpackSettingsBody(bodyForm, data.first(shape.bodySize), block));
        Check(PackSettingsBody(bodyForm, block, body));
        Check(UnpackSettingsBody(bodyForm, body, again) && again == block);
    }
}

struct Pass {
    Pass(int32_t kind, int32_t format) {
        pass.kind = kind;
        pass.formatCode = format;
        settings.SetLinkedRecords(record_test::EmptyFontList());
    }
    RecordPass pass;
    CDocSerializer serializer;
    record_test::EchoSettingsModel model;
    CDocumentSettings settings{serializer, pass, model};
};

void ExerciseStream(plat::IStorage* storage, std::span<const uint8_t> data, int32_t kind, int32_t format) {
    plat::ComPtr<plat::IStream> input = StreamOf(storage, u"in", data);
    if (!input) return;
    Pass load(kind, format);
    const int32_t read = load.settings.Read(input.Get());
    Check(read == 1 || read == -2 || read == -7);
    if (read != 1) return;
    if (load.model.levels) {
        Check(load.model.levels->names.size() <= 9);
        for (const std::string& name : load.model.levels->names) Check(!name.empty() && name.size() <= 40);
    }

    plat::ComPtr<plat::IStream> output = StreamOf(storage, u"out");
    if (!output) return;
    const int32_t written = load.settings.Write(output.Get());
    Check(written == 1 || written == -3);
    if (written != 1) return;

    Pass again(kind, format);
    again.model.sideData.Clear();
    Check(again.settings.Read(output.Get()) == 1);
    for (const SettingsBlockRecord& block : SettingsBlockRecords()) {
        // The earlier format does not store the area fonts.
        if (block.rule == SettingsBlockRule::kRequiredFor4or9 && load.pass.KeepsEarlierRecords()) continue;
        for (const SettingsRecordKind slot : {block.kind, block.secondKind}) {
            if (slot == SettingsRecordKind::kCount) continue;
            const std::span<const uint8_t> first = load.serializer.GetRecord(slot);
            const std::span<const uint8_t> second = again.serializer.GetRecord(slot);
            Check(first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin()));
        }
    }
    Check(again.settings.BodyTextLength() == load.settings.BodyTextLength());
    Check(again.settings.CarriedWord() == load.settings.CarriedWord());
    Check(again.model.sideData == load.model.sideData);
    Check(again.settings.Anchors().Count() == load.settings.Anchors().Count());
    for (size_t i = 0; i < load.settings.Anchors().Count(); ++i) {
        Check(again.settings.Anchors().At(i).boxNumber == load.settings.Anchors().At(i).boxNumber);
        Check(again.settings.Anchors().At(i).position == load.settings.Anchors().At(i).position);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ExerciseBodies(bytes);
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return 0;
    ExerciseStream(storage.Get(), bytes, record_pass_kind::kMain, 4);
    ExerciseStream(storage.Get(), bytes, record_pass_kind::kFrame, 3);
    return 0;
}
