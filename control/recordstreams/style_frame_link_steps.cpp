/*
 * Fills a serializer's steps with callbacks that work on one shared set of tables: styles,
 * grouping files, frames and objects, and links. While a document is read, style records go
 * straight to their tables, but link records are only kept as bytes; the registerStyles step
 * registers the styles first and then replays those bytes into the document's managers. While it
 * is written, the callbacks ask the tables and managers at that moment whether there is anything
 * to write. The callbacks refer to the serializer and the tables, which must outlive them, and
 * hold their own copies of the document and peer descriptions.
 */
#include "control/recordstreams/style_frame_link_steps.h"

#include <array>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/frames/frame_decoration.h"
#include "control/records/packed_frame_records.h"
#include "control/records/record_streams.h"
#include "control/records/stored_size_codes.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/font_paths.h"
#include "control/recordstreams/frame_decoration_blocks.h"
#include "control/recordstreams/frame_object_streams.h"
#include "control/recordstreams/frame_record_codecs.h"
#include "control/recordstreams/frame_record_completion.h"
#include "control/recordstreams/record_serializer.h"
#include "platform/storage/ole_moniker.h"

namespace vlk {

namespace {

namespace result = engine_result;
namespace stream_kind = record_stream_kind;
namespace tag = document_record_tag;

// Writes the record unless its body writer answers 0 (nothing to write): then the stream ends
// where it was before the record.
int32_t WriteRecordUnlessEmpty(plat::IStream* stream, uint16_t recordTag, const RecordBodyWriter& body,
                               uint32_t* total) {
    // The position is noted because whether the body is empty is known only after WriteRecord has
    // run. If a record starts at 200 and its body answers 0, the stream is set back to 200 and cut
    // there.
    uint64_t start = 0;
    if (plat::Failed(stream->Seek(0, plat::STREAM_SEEK_CUR, &start))) return result::kWriteFailed;
    bool empty = false;
    // Counting in a copy keeps a dropped or failed record out of the caller's total.
    uint32_t sum = *total;
    const int32_t written = WriteRecord(
        stream, recordTag,
        [&](plat::IStream* out, uint32_t* length) {
            const int32_t wrote = body(out, length);
            // 0 is not the success code here, so it is turned into kOk with length 0; WriteRecord
            // then finishes normally and the flag tells the code below to take the record back.
            if (wrote != 0) return wrote;
            empty = true;
            *length = 0;
            return static_cast<int32_t>(result::kOk);
        },
        &sum);
    if (written != result::kOk) return written;
    if (empty) {
        // Both calls are needed: the seek moves the position but leaves the record's bytes, and
        // SetSize cuts them off but does not move the position. The cut also means that the record
        // has to be the last thing in the stream.
        const bool rewound = !plat::Failed(stream->Seek(static_cast<int64_t>(start), plat::STREAM_SEEK_SET, nullptr)) &&
                             !plat::Failed(stream->SetSize(start));
        return rewound ? result::kOk : result::kWriteFailed;
    }
    *total = sum;
    return result::kOk;
}

// A style record is written only when its table has something to write.
RecordGroupsWriter StyleRecordWriter(uint16_t recordTag, std::function<bool()> hasRecords, RecordBodyWriter body) {
    // The test runs when the record is due, not when the step is bound, so it sees the table as
    // filled by then. As it comes before WriteRecord, an empty table needs no rewinding.
    return [recordTag, hasRecords = std::move(hasRecords), body = std::move(body)](plat::IStream* stream,
                                                                                  uint32_t* total) {
        if (!hasRecords()) return static_cast<int32_t>(result::kOk);
        return WriteRecord(stream, recordTag, body, total);
    };
}

// Fills the frame block of a working record (at offset FrameBlock) from the live frame's
// decoration. The placement block and the merge block are the frame's styles converted, which
// is not built: they keep what the record holds.
template <size_t FrameBlock>
int32_t FillFrameBlock(const CDocFrame& frame, std::span<uint8_t> working) {
    // The block must lie wholly inside the working record, since subspan and first below do not
    // check their ranges.
    if (working.size() < FrameBlock + frame_image::kFrameBlockSize) return result::kCannotCreate;
    // A frame without decoration leaves the block as it is and still counts as success.
    if (const CFrameDecoration* decoration = frame.GetDecoration()) {
        DecorationToFrameBlock(*decoration, working.subspan(FrameBlock).first<frame_image::kFrameBlockSize>());
    }
    return result::kOk;
}

// The managers a link record of the tag registers in (the one of its tag made when create is
// set) or is written from.
LinkManagers ManagersFor(const RecordTablesDocument& document, uint16_t recordTag, bool create) {
    LinkManagers managers;
    // Numbering links and numbering references share one manager, so either tag may have it made.
    // The other managers are then fetched with false: a footnote record, for example, does not
    // bring a numbering manager into being.
    const bool numbering = recordTag == tag::kNumberingLinks || recordTag == tag::kNumberingReferences;
    if (document.numbering) managers.numbering = document.numbering(create && numbering);
    if (document.footnotes) managers.footnotes = document.footnotes(create && recordTag == tag::kFootnoteLinks);
    if (document.pageReferences) {
        managers.pageReferences = document.pageReferences(create && recordTag == tag::kPageReferences);
    }
    managers.styleSheet = document.sheet;
    return managers;
}

// Runs three stages, each only if the one before succeeded: complete the working records from the
// live frames, fix the references between boxes, then pack. Packing comes last because it has to
// take the finished contents.
int32_t FinishFrameRecords(CRecordSerializer& serializer, const RecordTablesDocument& document) {
    CDocFrameTable* frames = document.frames ? document.frames() : nullptr;
    if (frames == nullptr) return record_result::kFrameDataMissing;
    CFrameRecordBodies& bodies = serializer.FrameBodies();
    // Both fillers have the same function type, so exchanged arguments would still compile, with
    // each block then written at the other record's offset.
    int32_t finished = CompleteFrameRecords(bodies, *frames, serializer.FrameStates(),
                                                  FillFrameBlock<frame_image::kMergeFieldFrameBlock>,
                                                  FillFrameBlock<frame_image::kLayoutBoxFrameBlock>);
    // This call and PackFrameRecords report success as 1; any other answer becomes kCannotCreate,
    // so their own codes do not reach the caller.
    if (finished == result::kOk && bodies.FixBoxReferences(serializer.FrameStates()) != 1) {
        finished = result::kCannotCreate;
    }
    if (finished == result::kOk &&
        bodies.PackFrameRecords(PackFrameRecord<frame_image::kLayoutBoxSize, &WriteLayoutBoxRecord>,
                                PackFrameRecord<frame_image::kMergeFieldSize, &WriteMergeFieldRecord>) != 1) {
        finished = result::kCannotCreate;
    }
    return finished;
}

int32_t BuildStyleTables(CRecordSerializer& serializer, CStyleTables& styles, const CLayoutStyleSheet* sheet) {
    if (sheet == nullptr) return record_result::kFrameDataMissing;
    // The callback holds a reference to the serializer, so the style tables must not use it after
    // the serializer is gone.
    styles.SetSpecialStyleUse([&serializer](int32_t index) { return serializer.IsSpecialStyleUsed(index); });
    int32_t built = styles.BuildPageStyleTable(*sheet, serializer.Settings());
    if (built == result::kOk) built = styles.BuildTextStyleTable(*sheet, serializer.Settings());
    return built;
}

int32_t RegisterStyles(CRecordSerializer& serializer, CStyleTables& styles, const RecordTablesDocument& document) {
    // The sheet is asked for before the kind of pass, so a frame pass without one fails too
    // instead of being skipped.
    if (document.sheet == nullptr) return record_result::kFrameDataMissing;
    // A frame's own document brings text styles only, registered by its frame number.
    if (!serializer.Pass().IsMain()) return result::kOk;
    const settings_records::PageSettingDocument pageDocument{document.stores, document.headerFooterItems,
                                                             document.sheet};
    // Text styles are registered only after the page styles succeeded, and the first failure is
    // the result.
    int32_t registered = styles.RegisterPageStyles(*document.sheet, serializer.Settings(), pageDocument);
    if (registered == result::kOk) {
        registered = styles.RegisterTextStyleRecords(*document.sheet, serializer.Settings(), std::nullopt);
    }
    return registered;
}

// Adds the page style and text style records, each with its reader and a writer that first asks
// for its table's count. The lambdas hold the tables by reference, so they see whatever was built
// or read after binding.
void BindStyleRecords(RecordSerializerSteps& steps, CStyleTables& styles) {
    steps.documentRecords.push_back(
        {tag::kPageStyles,
         [&styles](plat::IStream* stream, uint16_t recordTag, uint32_t length) {
             return styles.ReadPageStyles(stream, recordTag, length);
         },
         StyleRecordWriter(
             tag::kPageStyles, [&styles] { return styles.PageStyles().Count() != 0; },
             [&styles](plat::IStream* stream, uint32_t* length) { return styles.WritePageStyles(stream, length); })});
    steps.documentRecords.push_back(
        {tag::kTextStyles,
         [&styles](plat::IStream* stream, uint16_t recordTag, uint32_t length) {
             return styles.ReadTextStyles(stream, recordTag, length);
         },
         StyleRecordWriter(
             tag::kTextStyles, [&styles] { return styles.WrittenTextStyleCount() != 0; },
             [&styles](plat::IStream* stream, uint32_t* length) { return styles.WriteTextStyles(stream, length); })});
}

// Keeps a link record's body for the end of the load: 1, -7, or the failed read's code.
int32_t KeepLinkRecord(StyleFrameLinkTables& tables, plat::IStream* stream, uint16_t recordTag, uint32_t length) {
    try {
        // The body is added to the list only after it was read in full, so RegisterLinks gets
        // whole records; a failed read leaves the list as it was.
        std::vector<uint8_t> body(length);
        if (const int32_t read = ReadRecordBytes(stream, body); read != result::kOk) return read;
        tables.readLinkRecords.emplace_back(recordTag, std::move(body));
        return result::kOk;
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
}

// Registers the kept link records in the document's managers, in the order read, then lets
// numbering marks and references find each other: 1, or the first record's failure.
int32_t RegisterLinks(StyleFrameLinkTables& tables, const RecordTablesDocument& document,
                      const StyleFrameLinkPeers& peers) {
    if (tables.readLinkRecords.empty()) return result::kOk;
    // One memory stream is reused for all records, because ReadRecord takes a stream while the
    // bodies were kept as vectors.
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out()))) return result::kNoMemory;
    // The settings stream says whether footnote links make the footnote styles.
    tables.links.SetFootnoteSettingsRead(peers.footnoteSettingsRead && peers.footnoteSettingsRead());
    for (const auto& [recordTag, body] : tables.readLinkRecords) {
        // Cutting to zero removes the previous body: after one of 40 bytes, a body of 12 would
        // otherwise be followed by 28 old bytes. The last seek puts the reader at the start of the
        // body just written.
        const bool placed = !plat::Failed(stream->SetSize(0)) &&
                            !plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)) &&
                            (body.empty() || WriteRecordBytes(stream.Get(), body) == result::kOk) &&
                            !plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr));
        if (!placed) return result::kNoMemory;
        const int32_t registered = tables.links.ReadRecord(stream.Get(), recordTag, static_cast<uint32_t>(body.size()),
                                                           ManagersFor(document, recordTag, true));
        // Only negative codes end the loop; 0 and positive answers go on to the next record.
        if (registered < 0) return registered;
    }
    // Clearing the list keeps a second run of the step from registering the same links again.
    // Settling waits until all records are in, since a mark and its reference come from different
    // records.
    tables.readLinkRecords.clear();
    if (tables.links.NeedsSettling()) tables.links.SettleNumbering(document.numbering ? document.numbering(false) : nullptr);
    return result::kOk;
}

void BindLinkRecords(RecordSerializerSteps& steps, StyleFrameLinkTables& tables, const RecordTablesDocument& document,
                     const StyleFrameLinkPeers& peers) {
    CLinkRecords& links = tables.links;
    // One reader serves all four tags, because the tag is kept beside the body and evaluated only
    // in RegisterLinks.
    const auto reader = [&tables](plat::IStream* stream, uint16_t recordTag, uint32_t length) {
        return KeepLinkRecord(tables, stream, recordTag, length);
    };
    const auto writer = [&links, document, peers](uint16_t recordTag) -> RecordGroupsWriter {
        // The managers are looked up when the record is written, with create off, so that saving
        // does not make managers for a document that has none.
        return [&links, document, peers, recordTag](plat::IStream* stream, uint32_t* total) {
            const LinkManagers managers = ManagersFor(document, recordTag, false);
            return WriteRecordUnlessEmpty(
                stream, recordTag,
                [&](plat::IStream* out, uint32_t* length) {
                    switch (recordTag) {
                        case tag::kFootnoteLinks:
                            return links.WriteFootnoteLinks(
                                out, managers.footnotes, peers.footnoteTextHasBytes && peers.footnoteTextHasBytes(),
                                length);
                        case tag::kNumberingLinks: return links.WriteNumberingLinks(out, managers.numbering, length);
                        case tag::kNumberingReferences:
                            return links.WriteNumberingReferences(out, managers.numbering, length);
                        // With the four tags bound below, only page references arrive here; a
                        // further tag would need its own case or it would be written as page
                        // references.
                        default: return links.WritePageReferences(out, managers.pageReferences, length);
                    }
                },
                total);
        };
    };
    for (const uint16_t recordTag :
         {tag::kFootnoteLinks, tag::kNumberingLinks, tag::kNumberingReferences, tag::kPageReferences}) {
        steps.documentRecords.push_back({recordTag, reader, writer(recordTag)});
    }
}

void BindFrameTables(RecordSerializerSteps& steps, CFrameObjectTables& frameObjects) {
    // These tests are asked later, when a table's turn comes. Object descriptions and the object
    // table share one, so they are judged by the same count.
    const auto hasFrames = [&frameObjects] { return frameObjects.FrameEntryCount() != 0; };
    const auto hasObjects = [&frameObjects] { return frameObjects.ObjectCount() != 0; };
    steps.tables[0] = {stream_kind::kFrameTable, hasFrames,
                       [&frameObjects](plat::IStream* stream) { return ReadFrameTableStream(stream, frameObjects); },
                       [&frameObjects](plat::IStream* stream) { return WriteFrameTableStream(stream, frameObjects); }};
    steps.tables[1] = {
        stream_kind::kEmbeddedObjects, hasObjects,
        [&frameObjects](plat::IStream* stream) { return ReadObjectDescriptionStream(stream, frameObjects); },
        [&frameObjects](plat::IStream* stream) { return WriteObjectDescriptionStream(stream, frameObjects); }};
    steps.tables[2] = {stream_kind::kObjectTable, hasObjects,
                       [&frameObjects](plat::IStream* stream) { return ReadObjectTableStream(stream, frameObjects); },
                       [&frameObjects](plat::IStream* stream) { return WriteObjectTableStream(stream, frameObjects); }};
}

}  // namespace

// Kept link records are dropped as well, so that a load which ended before they were registered
// does not pass them on to the next one.
void StyleFrameLinkTables::Clear() {
    styles.Clear();
    groupingFiles.ClearGroupingFiles();
    printerFonts.Clear();
    frameObjects.Reset();
    readLinkRecords.clear();
}

// Meant to run once per serializer: the records and the reset step are appended, so a second call
// would enter them twice.
void BindStyleFrameLinkSteps(CRecordSerializer& serializer, StyleFrameLinkTables& tables,
                             RecordTablesDocument document, StyleFrameLinkPeers peers) {
    RecordSerializerSteps& steps = serializer.Steps();
    tables.groupingFiles.SetDocumentPath(document.documentPath);
    tables.links.SetFontMapping(peers.fonts);
    // The pass is looked at now and not in a callback, so its saving flag has to be set before the
    // steps are bound.
    if (serializer.Pass().saving) {
        tables.links.SetSizeCoder([](const CTextAttrRecord& looks) { return SizeCodeOf(looks, nullptr); });
    }
    steps.buildStyleTables = [&serializer, &tables, sheet = document.sheet] {
        return BuildStyleTables(serializer, tables.styles, sheet);
    };
    steps.registerStyles = [&serializer, &tables, document, peers] {
        // Links are registered only when the styles went in; otherwise the style failure is
        // returned and the kept records stay in the list.
        const int32_t registered = RegisterStyles(serializer, tables.styles, document);
        return registered == result::kOk ? RegisterLinks(tables, document, peers) : registered;
    };
    steps.finishFrameRecords = [&serializer, document] { return FinishFrameRecords(serializer, document); };
    steps.readFontPaths = [fonts = document.fonts, path = document.documentPath](plat::IStream* stream) {
        return ReadFontPaths(stream, fonts, path);
    };
    steps.readGroupingFiles = [&tables](plat::IStream* stream) { return tables.groupingFiles.ReadGroupingFiles(stream); };
    steps.writeGroupingFiles = [&tables](plat::IStream* stream) { return tables.groupingFiles.WriteGroupingFiles(stream); };
    BindFrameTables(steps, tables.frameObjects);
    BindStyleRecords(steps, tables.styles);
    BindLinkRecords(steps, tables, document, peers);
    steps.resetTables.push_back([&tables] { tables.Clear(); });
}

}  // namespace vlk
