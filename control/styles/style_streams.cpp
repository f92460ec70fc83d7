// The style streams of a document: which of them a load or save visits, the document's own
// decoration texts ("Header"), and the header/footer texts that every header stream holds.
#include "control/styles/style_streams.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/records/v5_text_copy.h"
#include "control/records/v5_text_save_pass.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/segment_stream.h"

namespace vlk {

namespace {

// Streams are opened and created with exclusive sharing, so a stream has to be let go before it is
// opened again or its element is destroyed.
constexpr uint32_t kOpenMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
// The kind of position entries that a normal save writes.
constexpr int32_t kSavedPositionsKind = 6;

}  // namespace

// Keeps an absent stream apart from one that cannot be opened: callers may treat the first as a
// document without that content, while the second is an error.
StyleStreamOpen OpenStyleStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out) {
    const plat::HRESULT opened = OpenStorageStream(storage, name, kOpenMode, out.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return StyleStreamOpen::kAbsent;
    return plat::Failed(opened) ? StyleStreamOpen::kFailed : StyleStreamOpen::kOpened;
}

// A stream that opens but cannot be attached as segments counts as failed, not as absent. The
// caller owns both objects, and stream has to outlive the attachment.
StyleStreamOpen OpenStyleSegments(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& stream,
                                  CSegmentStream& segments) {
    const StyleStreamOpen opened = OpenStyleStream(storage, name, stream);
    if (opened != StyleStreamOpen::kOpened) return opened;
    return AttachForReading(segments, stream.Get()) ? StyleStreamOpen::kOpened : StyleStreamOpen::kFailed;
}

bool CreateStyleStream(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out) {
    return plat::Succeeded(CreateLibraryStream(storage, name, kCreateMode, false, out.Out()));
}

bool AttachForReading(CSegmentStream& segments, plat::IStream* stream) {
    return segments.Attach(stream, true, 0);
}

bool AttachForWriting(CSegmentStream& segments, plat::IStream* stream) {
    return segments.Attach(stream, false, CSegmentStream::kWriteMode);
}

// Closes both streams whatever came before. An earlier failure in result is kept or replaced by
// kWriteFailed, and is never turned into success.
int32_t FinishStreamPair(plat::IStorage* storage, CSegmentStream& segments, CSegmentStream& headerSegments,
                         plat::ComPtr<plat::IStream>& headerStream, const char* headerName, bool anyText,
                         int32_t result) {
    // The header stream is committed just when some text was written; otherwise its element is
    // removed below, and a failed detach no longer matters.
    const bool headerDetached = headerSegments.Detach(anyText);
    if (!anyText) {
        // The reference is dropped first, so that this code no longer holds open the stream whose
        // element it destroys.
        headerStream.Reset();
        if (plat::Failed(DestroyStorageElement(storage, headerName))) result = engine_result::kWriteFailed;
    } else if (!headerDetached) {
        result = engine_result::kWriteFailed;
    }
    if (!segments.Detach(true)) result = engine_result::kWriteFailed;
    return result;
}

// Segment numbers run on from firstSegment: with 18, the record at index 2 is read from segment
// 20. The call stops at the first failure with 0, and records already read keep their new text, so
// cleaning up is left to the caller.
int32_t ReadHeaderTexts(CDocTextStores& stores, CSegmentStream& stream, std::span<CHeaderFooterRecord> records,
                        uint32_t firstSegment, HeaderTextForm form) {
    for (uint32_t area = 0; area < records.size(); ++area) {
        CHeaderFooterRecord& record = records[area];
        // A record without a usable store gets one, and its id is written back into the record, so
        // the layout owns the store even if the load fails later.
        record.StoreId = FindOrCreateDecorationStore(stores, record.StoreId);
        CTextStore* store = FindDecorationStore(stores, record.StoreId);
        if (store == nullptr) return 0;
        const uint32_t segment = firstSegment + area;
        // A missing segment means an empty text. The store may be an existing one, so its old text
        // has to be cleared.
        if (!stream.HasSegment(segment)) {
            store->Clear();
            continue;
        }
        // The order counts: the text is loaded first, then its position entries, and a text in the
        // previous form is converted once both are there.
        if (!store->LoadSegment(stream, segment) ||
            !store->LoadPositionEntries(stream, style_stream_format::PositionSegmentOf(segment)) ||
            (form.previous && ConvertLoadedV5Text(*store, form.document) != 1)) {
            return 0;
        }
    }
    return 1;
}

// Gives false at the first text that cannot be written. The flag outWritten is set but not
// cleared, so the caller starts it at false and can collect it over several calls.
bool WriteHeaderTexts(CDocTextStores& stores, CSegmentStream& stream, std::span<const CHeaderFooterRecord> records,
                      uint32_t firstSegment, bool& outWritten, HeaderTextForm form) {
    for (uint32_t area = 0; area < records.size(); ++area) {
        CTextStore* store = FindDecorationStore(stores, records[area].StoreId);
        // A missing store or one with a count of 1 or less gets no segment; ReadHeaderTexts then
        // finds none and leaves that area's text empty.
        if (store == nullptr || store->GetCount() <= 1) continue;
        const uint32_t segment = firstSegment + area;
        CV5TextCopy copy(stores, form.document, CV5TextSavePass::kModeHeaders);
        // For the previous form a converted copy is saved in place of the store, so the document's
        // own text keeps its present form.
        CTextStore* saved = form.previous ? copy.Make(*store, static_cast<uint16_t>(records[area].StoreId)) : store;
        if (saved == nullptr || !saved->SaveSegment(stream, segment) ||
            !saved->SavePositionEntries(stream, style_stream_format::PositionSegmentOf(segment), kSavedPositionsKind)) {
            return false;
        }
        // The copy is ended after both parts have been saved, since the saves above read from it.
        if (form.previous) copy.EndAfterSave();
        outWritten = true;
    }
    return true;
}

// ---- the sheet's streams ----

int32_t CLayoutStyleSheet::LoadStyleStreams(plat::IStorage* storage, uint32_t version, int32_t type,
                                            CIdRemapTable* textStyleRemap) {
    // A type can ask for several streams. Each one asked for is loaded even after another has
    // failed, because the call stands to the left of && loaded; the result is 1 when all of them
    // succeeded.
    const bool header = type == kAllStyleStreams || type == kHeaderStreamOnly || type == kHeaderAndPageStyles;
    const bool pageStyles = type == kAllStyleStreams || type == kPageStylesOnly || type == kHeaderAndPageStyles;
    const bool textStyles = type == kAllStyleStreams || type == kTextStylesOnly;
    bool loaded = true;
    if (header) loaded = LoadHeaderStream(storage) == 1 && loaded;
    if (pageStyles) loaded = LoadPageStyleStream(storage, version, true) == 1 && loaded;
    if (textStyles) loaded = LoadTextStyleStream(storage, version, textStyleRemap) == 1 && loaded;
    return loaded ? 1 : 0;
}

int32_t CLayoutStyleSheet::SaveStyleStreams(plat::IStorage* storage, uint32_t version, int32_t type) {
    bool saved = true;
    // The document's own header texts are saved with the full set alone. As in loading, a failed
    // stream does not keep the next from being written.
    if (type == kAllStyleStreams) saved = SaveHeaderStream(storage) == 1;
    if (type == kAllStyleStreams || type == kPageStylesOnly) saved = SavePageLayoutStyles(storage, version) == 1 && saved;
    if (type == kAllStyleStreams || type == kTextStylesOnly) saved = SaveTextLayoutStyles(storage, version) == 1 && saved;
    return saved ? 1 : 0;
}

int32_t CLayoutStyleSheet::LoadHeaderStream(plat::IStorage* storage) {
    if (textStores_ == nullptr) return engine_result::kNoMemory;
    // The page-number store is prepared before the stream is opened, so it exists whatever becomes
    // of the header texts.
    docPageLayout_.PageNumberStoreId = FindOrCreateDecorationStore(*textStores_, docPageLayout_.PageNumberStoreId);
    if (docPageLayout_.PageNumberStoreId == kNoStore) return engine_result::kNoMemory;
    plat::ComPtr<plat::IStream> stream;
    CSegmentStream segments;
    switch (OpenStyleSegments(storage, style_stream_names::kHeader, stream, segments)) {
        case StyleStreamOpen::kAbsent:
            // The layout's present stores give way to fresh, empty ones.
            // releasing: a store already gone needs nothing more
            static_cast<void>(ReleaseHeaderFooterStores(docPageLayout_.HeaderFooter, *textStores_));
            return CreateHeaderFooterStores(docPageLayout_.HeaderFooter, *textStores_) != 0 ? engine_result::kOk : engine_result::kNoMemory;
        // An unreadable stream leaves the present header stores as they are, unlike an absent one,
        // which replaces them.
        case StyleStreamOpen::kFailed:
            return engine_result::kBadData;
        case StyleStreamOpen::kOpened:
            break;
    }
    // Starting at segment 0 makes the segment number equal to the area number, which is how
    // SaveHeaderStream writes them.
    const int32_t read = ReadHeaderTexts(*textStores_, segments, docPageLayout_.HeaderFooter, 0);
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    if (read == 1) return engine_result::kOk;
    // A failed load keeps none of the texts it read: the texts end empty, as after a load of
    // a stream that is absent.
    for (const CHeaderFooterRecord& record : docPageLayout_.HeaderFooter) {
        if (CTextStore* store = FindDecorationStore(*textStores_, record.StoreId)) store->Clear();
    }
    return engine_result::kBadData;
}

int32_t CLayoutStyleSheet::SaveHeaderStream(plat::IStorage* storage) {
    bool anyText = false;
    // All areas count here, area 0 included. Without a store table anyText stays false, so the
    // code past the next test can rely on textStores_ being there.
    for (const CHeaderFooterRecord& record : docPageLayout_.HeaderFooter) {
        anyText = anyText || (textStores_ != nullptr && DecorationStoreHoldsText(*textStores_, record.StoreId));
    }
    // A stream left from an earlier save would bring old texts back at the next load, so it is
    // removed. Loading then takes the absent path and makes empty stores.
    if (!anyText) {
        return RemoveElementIfPresent(storage, style_stream_names::kHeader) ? engine_result::kOk
                                                                             : engine_result::kWriteFailed;
    }
    plat::ComPtr<plat::IStream> stream;
    if (!CreateStyleStream(storage, style_stream_names::kHeader, stream)) return engine_result::kCannotCreate;
    CSegmentStream segments;
    if (!AttachForWriting(segments, stream.Get())) return engine_result::kWriteFailed;
    bool written = true;
    for (uint32_t area = 0; area < CHeaderFooterRecord::kAreaCount && written; ++area) {
        CTextStore* store = FindDecorationStore(*textStores_, docPageLayout_.HeaderFooter[area].StoreId);
        // An area without a store still gets an empty segment, so a complete stream has one for
        // every area. The loop ends at the first failed write.
        written = store != nullptr ? store->SaveSegment(segments, area)
                                   : segments.CreateSegment(area) && segments.EndSegment();
    }
    // Detached in a statement of its own, so that the stream is closed even when a write has
    // failed.
    const bool detached = segments.Detach(true);
    return written && detached ? engine_result::kOk : engine_result::kWriteFailed;
}

int32_t CLayoutStyleSheet::LoadPageStyleStream(plat::IStorage* storage, uint32_t version, bool withHeader) {
    // The old styles go before the stream is opened, so an absent or unreadable stream leaves the
    // sheet without page styles.
    ClearPageStyles();
    // Both streams are declared before the segment readers, which are attached through plain
    // pointers. They are therefore destroyed after the readers, on the early returns too.
    plat::ComPtr<plat::IStream> stream;
    plat::ComPtr<plat::IStream> headerStream;
    CStyleStreamReader reader;
    reader.version = version;
    const StyleStreamOpen opened =
        OpenStyleSegments(storage, style_stream_names::kPageLayoutStyle, stream, reader.segments);
    if (opened != StyleStreamOpen::kOpened) return UnopenedLoadResult(opened);
    // The decoration texts are optional: if their stream is absent or does not open, the styles
    // are loaded without it. Once open, however, a stream that cannot be attached fails the load.
    const bool hasHeader =
        withHeader && OpenStyleStream(storage, style_stream_names::kPageLayoutStyleHeader, headerStream) ==
                          StyleStreamOpen::kOpened;
    CSegmentStream headerSegments;
    if (reader.index.Read(reader.segments) != 1 ||
        (hasHeader && !AttachForReading(headerSegments, headerStream.Get()))) {
        return engine_result::kBadData;
    }
    // A null second argument tells the loader that there are no header texts to read.
    const uint32_t read = LoadPageLayoutStyles(reader, hasHeader ? &headerSegments : nullptr);
    static_cast<void>(headerSegments.Detach(false));  // read-only: nothing to commit
    static_cast<void>(reader.segments.Detach(false));  // read-only: nothing to commit
    // A failed load keeps none of the styles it read, as if the stream had held none.
    if (read == 0) ClearPageStyles();
    return read != 0 ? engine_result::kOk : engine_result::kBadData;
}

int32_t CLayoutStyleSheet::LoadTextStyleStream(plat::IStorage* storage, uint32_t version, CIdRemapTable* remap) {
    // Also sets the listed counters to 0, so the styles read below are counted from a clean start.
    ClearTextStyles();
    plat::ComPtr<plat::IStream> stream;
    CStyleStreamReader reader;
    reader.version = version;
    const StyleStreamOpen opened =
        OpenStyleSegments(storage, style_stream_names::kTextLayoutStyle, stream, reader.segments);
    if (opened != StyleStreamOpen::kOpened) return UnopenedLoadResult(opened);
    // The index is read before any style. If that fails the list is still empty from the clearing
    // above, so nothing needs to be undone.
    if (reader.index.Read(reader.segments) != 1) return engine_result::kBadData;
    bool remapped = false;
    const uint32_t read = LoadTextLayoutStyles(reader, remap, remapped);
    static_cast<void>(reader.segments.Detach(false));  // read-only: nothing to commit
    // A load that breaks off may have added some styles already; they are dropped together with
    // their counts.
    if (read == 0) ClearTextStyles();
    return read != 0 ? engine_result::kOk : engine_result::kBadData;
}

}  // namespace vlk
