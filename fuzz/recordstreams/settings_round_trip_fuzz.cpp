// Loads arbitrary bytes as the settings stream of a storage through the record serializer, with
// the stored texts, the settings stream, the font list and the number formats joined, into a
// document without a control. A load that settles saves; what it saved loads and saves again
// twice: the two later documents hold the same page setup and formats, and their saves write
// the same settings stream byte for byte.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/frames/doc_frame_table.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/records/record_stream_name.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/record_serializer.h"
#include "control/recordstreams/settings_text_steps.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "fuzz/common/fuzz_stream.h"
#include "tests/control/recordstreams/echo_settings_model.h"
#include "tests/control/recordstreams/quiet_record_steps.h"

namespace {

using namespace vlk;

using kelto::fuzz::Check;

// A document of its own tables, as the settings steps reach them.
struct FuzzDocument {
    FuzzDocument() {
        Check(sheet.Attach(nullptr, stores, fonts) == 1);
        Check(numbering.Init(nullptr) == 1 && footnotes.Init(nullptr) == 1 && pageReferences.Init(nullptr) == 1);
    }
    RecordTablesDocument Tables() {
        RecordTablesDocument document;
        document.fonts = &fonts;
        document.sheet = &sheet;
        document.stores = &stores;
        document.numbering = [this](bool) { return &numbering; };
        document.pageReferences = [this](bool) { return &pageReferences; };
        document.footnotes = [this](bool) { return &footnotes; };
        return document;
    }

    CDocTextStores stores{nullptr};
    CFontTable fonts{nullptr};
    CLayoutStyleSheet sheet;
    CNumberingSettings numbering;
    CFootnoteManager footnotes;
    CPageRefManager pageReferences;
    CDocFrameTable frames{nullptr};
    record_test::EchoSettingsModel model;
};

RecordSerializerSteps BoundSteps(CSettingsTextSteps& text) {
    RecordSerializerSteps steps = record_serializer_test::QuietSteps();
    text.Bind(steps);
    return steps;
}

// One pass of the serializer over the document and the storage.
struct FuzzPass {
    FuzzPass(FuzzDocument& document, plat::IStorage* storage, bool saving)
        : text(document.model, document.Tables()),
          serializer(RecordSerializerDocument{.frames = [&document] { return &document.frames; }}, BoundSteps(text)) {
        RecordPass pass;
        pass.kind = record_pass_kind::kMain;
        pass.formatCode = 4;
        pass.saving = saving;
        serializer.Setup(pass, storage);
        text.Attach(serializer);
    }
    CSettingsTextSteps text;
    CRecordSerializer serializer;
};

int32_t Load(FuzzDocument& document, plat::IStorage* storage) {
    FuzzPass pass(document, storage, false);
    const int32_t read = pass.serializer.ReadAll();
    return read == engine_result::kOk ? pass.serializer.FinishLoad() : read;
}

int32_t Save(FuzzDocument& document, plat::IStorage* storage) {
    FuzzPass pass(document, storage, true);
    const int32_t prepared = pass.serializer.PrepareSave();
    return prepared == engine_result::kOk ? pass.serializer.WriteAll() : prepared;
}

std::vector<uint8_t> SettingsBytes(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream = OpenRecordStream(storage, RecordStreamId::OfKind(record_stream_kind::kSettings));
    Check(stream.Get() != nullptr);
    plat::StatStg stat;
    Check(!plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)));
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    Check(ReadRecordBytes(stream.Get(), bytes) == engine_result::kOk);
    return bytes;
}

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    Check(!plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> input = NewStorage();
    {
        plat::ComPtr<plat::IStream> stream =
            CreateRecordStream(input.Get(), RecordStreamId::OfKind(record_stream_kind::kSettings));
        Check(stream.Get() != nullptr);
        if (size != 0) Check(WriteRecordBytes(stream.Get(), std::span(data, size)) == engine_result::kOk);
    }
    FuzzDocument first;
    if (Load(first, input.Get()) != engine_result::kOk) return 0;
    plat::ComPtr<plat::IStorage> saved = NewStorage();
    // Settings that load but do not convert back (a converter's refusal) end the round here.
    if (Save(first, saved.Get()) != engine_result::kOk) return 0;

    // What a save wrote loads and saves again. The first document's tables hold what the
    // converters make of arbitrary values and fonts its font table lacks; from the second
    // document on, every load gives the same document and every save the same stream.
    FuzzDocument second;
    Check(Load(second, saved.Get()) == engine_result::kOk);
    plat::ComPtr<plat::IStorage> resaved = NewStorage();
    Check(Save(second, resaved.Get()) == engine_result::kOk);
    FuzzDocument third;
    Check(Load(third, resaved.Get()) == engine_result::kOk);
    plat::ComPtr<plat::IStorage> again = NewStorage();
    Check(Save(third, again.Get()) == engine_result::kOk);
    Check(SettingsBytes(resaved.Get()) == SettingsBytes(again.Get()));
    Check(second.footnotes.GetFormatString() == third.footnotes.GetFormatString());
    Check(second.pageReferences.GetFormat() == third.pageReferences.GetFormat());
    Check(second.sheet.DocPageLayout().LeftMargin == third.sheet.DocPageLayout().LeftMargin);
    Check(second.sheet.DocPageLayout().PaperWidth == third.sheet.DocPageLayout().PaperWidth);
    return 0;
}
