/*
 * Supplies the serializer's steps for the stored texts and the settings stream. Bind hands out the
 * callbacks and Attach builds the format and settings objects they work with; steps that need
 * those answer kRecordStepNotBuilt until then. On a load the texts come first, because
 * ReadSettings takes the measured text length from them; it keeps the number formats as raw bytes,
 * and SettleSettings later applies them to the document. On a save PrepareSettings fills the
 * page-setting blocks from the sheet, and WriteSettings hands the stream to the settings object.
 */
#include "control/recordstreams/settings_text_steps.h"

#include <algorithm>
#include <memory>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_stream_name.h"
#include "control/records/record_streams.h"
#include "platform/storage/ole_moniker.h"

namespace vlk {

namespace {

namespace result = engine_result;
namespace format_tag = link_format_tag;

// The readers of the number formats read at most this many bytes of a body; a longer body keeps
// only them.
constexpr uint32_t kKeptFormatBytes = 1024;
// The page-reference format's reader refuses a shorter body; the footnote format's reader takes
// a body of the full length as whole footnote settings.
constexpr uint32_t kPageReferFormatBytes = 36;
constexpr uint32_t kFootnoteSettingsBytes = 40;

// A memory stream holding the bytes, positioned at their start; null when it cannot be made.
plat::ComPtr<plat::IStream> StreamOfBytes(std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out()))) return nullptr;
    // Writing leaves the position behind the last byte, so the stream goes back to 0 for its
    // reader. An empty span skips the write and gives an empty stream.
    if ((!bytes.empty() && WriteRecordBytes(stream.Get(), bytes) != result::kOk) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return nullptr;
    }
    return stream;
}

// Runs a body writer into memory: its result (0 when it has nothing to write) with the body.
int32_t RenderBody(const RecordBodyWriter& writer, std::vector<uint8_t>& body) {
    body.clear();
    plat::ComPtr<plat::IStream> stream = StreamOfBytes({});
    if (!stream) return result::kNoMemory;
    uint32_t length = 0;
    const int32_t written = writer(stream.Get(), &length);
    // Both 0 and a failure code leave here with an empty body; the caller tells them apart by the
    // code.
    if (written != result::kOk) return written;
    // The length the writer reported decides how much is read back, so a writer must set it to
    // exactly what it wrote.
    body.resize(length);
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)) ||
        (length != 0 && ReadRecordBytes(stream.Get(), body) != result::kOk)) {
        return result::kWriteFailed;
    }
    return result::kOk;
}

// A number format written only when its writer has something: the writer runs once, when the
// settings stream asks whether the record is present, and the record copies what it wrote.
LinkedSettingsRecord ConditionalRecord(RecordReader read, RecordBodyWriter writer) {
    struct Rendered {
        int32_t code = 0;
        std::vector<uint8_t> body;
    };
    // Shared because the presence callback fills it and the write callback uses it later; copies
    // of either callback still see the same result.
    auto rendered = std::make_shared<Rendered>();
    return {std::move(read),
            [rendered, writer = std::move(writer)] {
                // A failed rendering also counts as present. The write callback then returns the
                // failure code, so the save learns of it instead of the record silently being left
                // out.
                rendered->code = RenderBody(writer, rendered->body);
                return rendered->code != 0;
            },
            [rendered](plat::IStream* stream, uint32_t* length) {
                *length = 0;
                // Depends on the presence callback having run for this save: before its first run
                // the code is 0 and nothing is written, and afterwards the last result stays until
                // it runs again.
                if (rendered->code != result::kOk) return rendered->code;
                *length = static_cast<uint32_t>(rendered->body.size());
                return rendered->body.empty() ? result::kOk : WriteRecordBytes(stream, rendered->body);
            }};
}

}  // namespace

// fonts_ is built from the member, not from the parameter, which has been moved from by then. The
// class must therefore declare document_ before fonts_.
CSettingsTextSteps::CSettingsTextSteps(ISettingsStreamModel& model, RecordTablesDocument document)
    : model_(model), document_(std::move(document)), fonts_(document_.fonts) {}

// The callbacks capture this object's address, so it must neither move nor go away while the steps
// are in use. They look at serializer_ and settings_ only when called, which lets Bind run before
// Attach.
void CSettingsTextSteps::Bind(RecordSerializerSteps& steps) {
    steps.readStoredTexts = [this](plat::IStorage* storage) { return ReadStoredTexts(storage); };
    steps.writeStoredTexts = [this](plat::IStorage* storage) { return WriteStoredTexts(storage); };
    steps.storedTextsHoldText = [this] { return StoredTextsHoldText(); };
    steps.readSettings = [this](plat::IStream* stream) { return ReadSettings(stream); };
    steps.writeSettings = [this](plat::IStream* stream) { return WriteSettings(stream); };
    steps.readSettingsRecord = [this](plat::IStream* stream, uint16_t tag, uint32_t length) {
        return settings_ ? settings_->ReadStyleRecord(stream, tag, length) : kRecordStepNotBuilt;
    };
    steps.settleSettings = [this] { return SettleSettings(); };
    steps.prepareSettings = [this] { return PrepareSettings(); };
    for (DocumentRecordEntry& entry : FootnoteTextRecords()) steps.documentRecords.push_back(std::move(entry));
}

// Keeps the serializer's address, so the serializer must outlive the use of these steps. Attaching
// again replaces both helper objects, which is why the linked records are set here, on the new
// settings object, and not once in the constructor.
void CSettingsTextSteps::Attach(CRecordSerializer& serializer) {
    serializer_ = &serializer;
    formats_.emplace(serializer.Pass());
    settings_.emplace(serializer.Settings(), serializer.Pass(), model_);
    settings_->SetLinkedRecords(LinkedRecords());
    serializer.Settings().SetFontNumbering(&fonts_);
}

// Looks the fonts up at each call, so a mapping fetched early still follows a font list read
// later. A stored number without a font gives -1, and a font without a number gives kNoStoredFont.
StoredFontMapping CSettingsTextSteps::FontMapping() {
    return {[this](uint16_t stored) { return fonts_.FontIdOfNumber(stored).value_or(int16_t{-1}); },
            [this](int16_t font) { return fonts_.NumberOfFontId(font).value_or(kNoStoredFont); }};
}

// Returns a question instead of a value, because the answer changes during a load: ReadSettings
// sets it to false and KeepFormat settles it when the footnote record arrives.
std::function<bool()> CSettingsTextSteps::FootnoteSettingsRead() const {
    return [this] { return footnoteSettingsKept_; };
}

// ---- Stored texts ----

int32_t CSettingsTextSteps::ReadStoredTexts(plat::IStorage* storage) {
    if (serializer_ == nullptr) return kRecordStepNotBuilt;
    // The settings stream is read next and is required: a storage without it holds no body, and
    // the read ends before anything else is read.
    if (!OpenRecordStream(storage, RecordStreamId::OfKind(record_stream_kind::kSettings))) {
        return result::kRequiredStreamAbsent;
    }
    // Loads the main text only; the footnote text comes in through the document records of
    // FootnoteTextRecords.
    return texts_.ReadMainText(storage, serializer_->Pass());
}

int32_t CSettingsTextSteps::WriteStoredTexts(plat::IStorage* storage) {
    if (serializer_ == nullptr) return kRecordStepNotBuilt;
    // The words are not tried once the bytes have failed, and whatever code either one gave is
    // reported as kWriteFailed.
    const bool written = texts_.WriteTextBytes(storage) == result::kOk && texts_.WriteTextWords(storage) == result::kOk;
    return written ? result::kOk : result::kWriteFailed;
}

bool CSettingsTextSteps::StoredTextsHoldText() const {
    return texts_.Text(StoredTextWhich::kMain).length > 0 || texts_.Text(StoredTextWhich::kFootnote).length > 0;
}

std::vector<DocumentRecordEntry> CSettingsTextSteps::FootnoteTextRecords() {
    using Reader = int32_t (CStoredTexts::*)(plat::IStream*, uint16_t, uint32_t);
    using Writer = int32_t (CStoredTexts::*)(plat::IStream*, uint32_t*) const;
    // Builds both footnote records from member pointers, so the reading path and the condition for
    // writing are the same for the bytes and the runs.
    const auto entry = [this](uint16_t tag, Reader read, Writer write) -> DocumentRecordEntry {
        return {tag,
                [this, read](plat::IStream* stream, uint16_t recordTag, uint32_t length) {
                    return (texts_.*read)(stream, recordTag, length);
                },
                [this, tag, write](plat::IStream* stream, uint32_t* total) {
                    // Without footnote text the record is left out: the answer is success, with
                    // nothing written and total untouched.
                    if (serializer_ == nullptr || !texts_.HasFootnoteText(serializer_->Pass())) return result::kOk;
                    return WriteRecord(
                        stream, tag,
                        [this, write](plat::IStream* out, uint32_t* length) { return (texts_.*write)(out, length); },
                        total);
                }};
    };
    return {entry(document_record_tag::kFootnoteTextBytes, &CStoredTexts::ReadFootnoteTextBytes, &CStoredTexts::WriteFootnoteTextBytes),
            entry(document_record_tag::kFootnoteTextRuns, &CStoredTexts::ReadFootnoteTextWords, &CStoredTexts::WriteFootnoteTextWords)};
}

// ---- The settings stream ----

LinkedSettingsRecords CSettingsTextSteps::LinkedRecords() {
    // The three number formats share this reader, which only stores the body under its tag. The
    // font list differs: it is read straight into fonts_ and is always present.
    const RecordReader keep = [this](plat::IStream* stream, uint16_t tag, uint32_t length) {
        return KeepFormat(stream, tag, length);
    };
    LinkedSettingsRecords linked;
    linked.fontList = {[this](plat::IStream* stream, uint16_t tag, uint32_t length) {
                           return fonts_.ReadFontList(stream, tag, length);
                       },
                       [] { return true; },
                       [this](plat::IStream* stream, uint32_t* length) { return fonts_.WriteFontList(stream, length); }};
    // A save asks for the document's object with false and passes a null on to the writer when
    // there is no callback. ApplyKeptFormat asks with true and treats null as a failure.
    linked.numbering = ConditionalRecord(keep, [this](plat::IStream* stream, uint32_t* length) {
        return formats_->WriteNumberingFormat(stream, document_.numbering ? document_.numbering(false) : nullptr, length);
    });
    linked.pageReference = ConditionalRecord(keep, [this](plat::IStream* stream, uint32_t* length) {
        return formats_->WritePageReferFormat(
            stream, document_.pageReferences ? document_.pageReferences(false) : nullptr, length);
    });
    linked.footnote = ConditionalRecord(keep, [this](plat::IStream* stream, uint32_t* length) {
        return formats_->WriteFootnoteSettings(stream, document_.footnotes ? document_.footnotes(false) : nullptr,
                                               document_.sheet, length);
    });
    return linked;
}

int32_t CSettingsTextSteps::KeepFormat(plat::IStream* stream, uint16_t tag, uint32_t bodyLength) {
    // Refused before a byte is read: 35 bytes fail, 36 are kept.
    if (tag == format_tag::kPageReferFormat && bodyLength < kPageReferFormatBytes) return result::kBadData;
    try {
        // A body of 1500 bytes keeps its first 1024; the other 476 are left unread in the stream.
        KeptFormat kept{tag, std::vector<uint8_t>(std::min(bodyLength, kKeptFormatBytes))};
        // The earlier record of the tag is erased only after this read succeeds, so a failed read
        // leaves it in place.
        if (ReadRecordBytes(stream, kept.body) != result::kOk) return result::kBadData;
        // A later record of the same tag takes the place of the earlier one.
        std::erase_if(keptFormats_, [tag](const KeptFormat& format) { return format.tag == tag; });
        keptFormats_.push_back(std::move(kept));
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    // Judged by the record's own length, and by the latest record: a 40-byte body sets the flag,
    // and a later one of 39 bytes clears it again, though that body is still kept and applied.
    if (tag == format_tag::kFootnoteSettings) footnoteSettingsKept_ = bodyLength >= kFootnoteSettingsBytes;
    return result::kOk;
}

int32_t CSettingsTextSteps::ApplyKeptFormat(const KeptFormat& format) {
    // Each reader gets a stream of its own that starts at 0 and holds just the kept bytes, so it
    // cannot run on into a neighbouring record.
    plat::ComPtr<plat::IStream> stream = StreamOfBytes(format.body);
    if (!stream) return result::kNoMemory;
    const auto length = static_cast<uint32_t>(format.body.size());
    switch (format.tag) {
        case format_tag::kNumberingFormat: {
            CNumberingSettings* numbering = document_.numbering ? document_.numbering(true) : nullptr;
            return numbering != nullptr ? formats_->ReadNumberingFormat(stream.Get(), length, numbering)
                                        : result::kNoMemory;
        }
        case format_tag::kPageReferFormat: {
            CPageRefManager* references = document_.pageReferences ? document_.pageReferences(true) : nullptr;
            return references != nullptr ? formats_->ReadPageReferFormat(stream.Get(), length, references)
                                         : result::kNoMemory;
        }
        // Takes every tag not named above as footnote settings. A further format linked to
        // KeepFormat needs its own case here, or its bytes go to the footnote reader.
        default: {
            CFootnoteManager* footnotes = document_.footnotes ? document_.footnotes(true) : nullptr;
            return footnotes != nullptr
                       ? formats_->ReadFootnoteSettings(stream.Get(), length, footnotes, document_.sheet)
                       : result::kNoMemory;
        }
    }
}

int32_t CSettingsTextSteps::ReadSettings(plat::IStream* stream) {
    if (!settings_) return kRecordStepNotBuilt;
    // Drops what an earlier read kept; otherwise SettleSettings would apply formats that this
    // stream does not hold.
    keptFormats_.clear();
    footnoteSettingsKept_ = false;
    // Has to come before Read, and after ReadStoredTexts, which loads the text being measured.
    settings_->SetMeasuredTextLength(texts_.MeasuredTextLength());
    return settings_->Read(stream);
}

int32_t CSettingsTextSteps::WriteSettings(plat::IStream* stream) {
    if (!settings_) return kRecordStepNotBuilt;
    return settings_->Write(stream);
}

settings_records::PageSettingDocument CSettingsTextSteps::PageDocument() const {
    return {document_.stores, document_.headerFooterItems, document_.sheet};
}

int32_t CSettingsTextSteps::PrepareSettings() {
    if (!settings_ || document_.sheet == nullptr) return kRecordStepNotBuilt;
    // A local value passed by address, so it is there only for the length of the FillBlocks call.
    const settings_records::PageSettingDocument page = PageDocument();
    return settings_->FillBlocks(*document_.sheet, &page);
}

int32_t CSettingsTextSteps::SettleSettings() {
    // Checked before the formats are applied, so a document without a sheet is left unchanged.
    if (!settings_ || document_.sheet == nullptr) return kRecordStepNotBuilt;
    // The formats as the stream gave them, then the page setting, then the model's settings.
    for (const KeptFormat& format : keptFormats_) {
        // The first failure ends the step, and formats applied before it stay applied. The kept
        // list is not emptied here, so a second call would apply it again.
        if (const int32_t applied = ApplyKeptFormat(format); applied != result::kOk) return applied;
    }
    const settings_records::PageSettingDocument page = PageDocument();
    if (const int32_t applied = settings_->ApplyBlocks(*document_.sheet, &page); applied != result::kOk) return applied;
    // The callback is optional: without it the step succeeds once the blocks are applied, and with
    // it the callback's code is the step's result.
    return document_.applyKeptSettings ? document_.applyKeptSettings() : result::kOk;
}

}  // namespace vlk
