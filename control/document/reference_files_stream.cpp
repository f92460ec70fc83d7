/*
 * Saves and loads the files that the merge list and the page index refer to, as numbered sections
 * in one stream. A save first decides which sections exist, then writes them in the order 0, 1, 2
 * and an end number. A load checks the signature and version, then lets each section number choose
 * the table that reads the data after it. The tables read and write their own records, so each
 * reader must stop exactly where its writer did for the next number to be found.
 */
#include "control/document/reference_files_stream.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/document/further_stream_io.h"
#include "control/fileio/stream_values.h"
#include "control/links/merge_item_list.h"
#include "control/links/page_index_manager.h"
#include "platform/com/unknown.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kSignature = plat::FourCharTag("Rfrc");
constexpr uint32_t kVersion = plat::FourCharTag("V.01");
constexpr uint16_t kDataSourceSection = 0;
constexpr uint16_t kIndexFileSection = 1;
constexpr uint16_t kCalcOptionSection = 2;
constexpr uint16_t kEndSection = 0xFFFF;

// Settled before the stream is created, so that a document with nothing to refer to gets no stream
// at all.
struct SavedSections {
    bool dataSource = false;
    bool indexFile = false;
    bool calcOption = false;
    bool Any() const { return dataSource || indexFile || calcOption; }
};

// Either table may be null: a pointer is followed under its own flag, and SaveReferenceFiles sets
// that flag for a table that is not null.
int32_t WriteSections(plat::IStream* stream, const SavedSections& sections, const CMergeItemList* merge,
                      const CPageIndexManager* index) {
    if (plat::Failed(WriteStreamU32BE(stream, kSignature)) || plat::Failed(WriteStreamU32BE(stream, kVersion))) {
        return engine_result::kWriteFailed;
    }
    // Writes the section number and then the data; when the number cannot be written, the data
    // writer is not called.
    const auto section = [stream](uint16_t number, auto write) {
        return plat::Succeeded(WriteStreamU16BE(stream, number)) ? write() : engine_result::kWriteFailed;
    };
    int32_t written = engine_result::kOk;
    if (sections.dataSource) {
        written = section(kDataSourceSection, [&] { return merge->SaveSourceRecord(stream); });
    }
    if (written == engine_result::kOk && sections.indexFile) {
        written = section(kIndexFileSection, [&] { return index->SaveFileSection(stream); });
    }
    if (written == engine_result::kOk && sections.calcOption) {
        written = section(kCalcOptionSection, [&] { return merge->SaveCalcOptionRecord(stream); });
    }
    // The end number is written after success alone, so the first failure is the code returned.
    if (written == engine_result::kOk && plat::Failed(WriteStreamU16BE(stream, kEndSection))) {
        written = engine_result::kWriteFailed;
    }
    return written;
}

int32_t ReadSections(IReferenceFileTables& tables, plat::IStream* stream) {
    uint32_t signature = 0;
    uint32_t version = 0;
    if (plat::Failed(ReadStreamU32BE(stream, &signature)) || plat::Failed(ReadStreamU32BE(stream, &version))) {
        return engine_result::kBadData;
    }
    if (signature != kSignature || version != kVersion) return engine_result::kUnsupportedVersion;
    CMergeItemList* merge = nullptr;
    for (;;) {
        uint16_t number = kEndSection;
        if (plat::Failed(StreamReadU16(stream, &number))) return engine_result::kBadData;
        int32_t read = engine_result::kOk;
        if (number == kDataSourceSection || number == kCalcOptionSection) {
            // The table is asked for when its section turns up, so a stream without sections 0 and
            // 2 never requests a merge list and skips the probe after the loop.
            merge = tables.MergeItems();
            if (merge == nullptr) return engine_result::kNoMemory;
            read = number == kDataSourceSection ? merge->LoadSourceRecord(stream) : merge->LoadCalcOptionRecord(stream);
        } else if (number == kIndexFileSection) {
            CPageIndexManager* index = tables.PageIndex();
            if (index == nullptr) return engine_result::kNoMemory;
            read = index->LoadFileSection(stream);
        } else {
            // Any other number ends the loop, not just 0xFFFF: a section carries no length here,
            // so an unknown one could not be stepped over.
            break;
        }
        if (read != engine_result::kOk) return read;
    }
    // The calc option comes after the data source: a calculation table is probed with it.
    if (merge != nullptr) merge->ProbeLoadedSource();
    return engine_result::kOk;
}

}  // namespace

int32_t SaveReferenceFiles(const CMergeItemList* merge, const CPageIndexManager* index, const CDocElementInfo& info,
                           plat::IStorage* storage) {
    SavedSections sections;
    sections.dataSource = merge != nullptr && merge->GetSourceKind() != 0;
    sections.indexFile = index != nullptr && index->HasReferencedFile();
    sections.calcOption = merge != nullptr && merge->HasCalcOption();
    // An older stream has to go, or the next load would bring back references the document no
    // longer has.
    if (!sections.Any()) return further_streams::RemoveOld(storage, kReferenceFilesStreamName);
    plat::ComPtr<plat::IStream> stream;
    if (const int32_t created = further_streams::CreateStamped(info, storage, kReferenceFilesStreamName, stream);
        created != engine_result::kOk) {
        return created;
    }
    const int32_t written = WriteSections(stream.Get(), sections, merge, index);
    // Our reference to the stream is released before EndWriting, which finishes the element by
    // name and takes it away again after a failure.
    stream.Reset();
    return further_streams::EndWriting(storage, kReferenceFilesStreamName, written);
}

int32_t LoadReferenceFiles(IReferenceFileTables& tables, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = further_streams::OpenToRead(storage, kReferenceFilesStreamName, stream);
    // A save without sections leaves no stream, so its absence is a normal load that touches no
    // table.
    if (opened == plat::STG_E_FILENOTFOUND) return engine_result::kOk;
    if (plat::Failed(opened)) return engine_result::kRequiredStreamAbsent;
    return ReadSections(tables, stream.Get());
}

}  // namespace vlk
