// The document model's save to and load from one storage: the fixed order of the named streams,
// each written and read by the table that owns it, and the carry-over of foreign elements.
// Elements whose owners do not read and write them yet keep their places in the order as
// comments; until then the carry-over keeps them, and every save writes back the document's
// copy and removes any other (native_file_catalogue.h, foreign_elements.h).

#include <initializer_list>
#include <vector>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/shell/document_exchange.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_macro_stream.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/document/document_pagination.h"
#include "control/document/link_streams.h"
#include "control/document/ranges_storage_save.h"
#include "control/document/reference_files_stream.h"
#include "control/document/side_note_stream.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/stream_loading.h"
#include "control/editing/edit_public.h"
#include "control/fileio/doc_element_creation.h"
#include "control/fileio/document_io_flags.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/fileio/storage_calls.h"
#include "control/fileio/style_record_streams.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"
#include "control/layout/pages/layout_mark_streams.h"
#include "control/links/abstract_range_table.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/records/v5_text_copy.h"
#include "control/search/abstract_level_table.h"
#include "control/search/summary_interface.h"
#include "control/records/v5_text_save_pass.h"
#include "control/styles/font_stream_format.h"
#include "control/styles/font_table.h"
#include "control/styles/grouping_file_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage_result.h"

namespace vlk {

namespace {

namespace io = document_io;
namespace result = engine_result;

constexpr uint32_t kCreateStreamMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint32_t kRewriteStreamMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint32_t kReadStreamMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;
// The layout of the position segments and the style streams' format in the current layout.
constexpr int32_t kPositionLayout = 6;
constexpr uint32_t kStyleFormat = style_stream_format::kCurrentFormat;

// The record-stream kinds and their templates, which the converters of the file code write.
constexpr bool IsForeignFormatCode(int32_t formatCode) {
    return formatCode == 3 || formatCode == 4 || formatCode == 8 || formatCode == 9;
}

// The record-stream formats that the document model reads and writes itself.
constexpr bool IsRecordStreamFormat(int32_t formatCode) {
    return formatCode == io::kRecordStreamsV5 || formatCode == io::kRecordStreamsV6;
}

bool IsFast(uint32_t flags) {
    return (flags & io::kFast) != 0;
}

// Removes a stream that the document has nothing for; -32 when an old one stays, since a later
// load would read it as the document's.
[[nodiscard]] int32_t RemoveStream(plat::IStorage* storage, const char* name) {
    return RemoveElementIfPresent(storage, name) ? result::kOk : result::kOtherFailure;
}

// The result of a save step; when it failed, the streams it writes are removed, so that none is
// left half written. A stream that cannot be removed leaves the result as it is.
[[nodiscard]] int32_t EndSaveStep(plat::IStorage* storage, int32_t stepResult, std::initializer_list<const char*> written) {
    if (stepResult != result::kOk) {
        // the step's own failure is what the save reports
        for (const char* name : written) static_cast<void>(RemoveElementIfPresent(storage, name));
    }
    return stepResult;
}

// Every stream that the model creates itself is stamped from its descriptor.
static_assert(HasStreamDescriptor(native_name::kDocumentText) &&
              HasStreamDescriptor(native_name::kDocumentTextPositionTables) &&
              HasStreamDescriptor(native_name::kFootnote) && HasStreamDescriptor(native_name::kFootnotePositionTables));

// Makes (or replaces) one of the document's own streams, stamped with the document's element
// information; false when it cannot be made.
[[nodiscard]] bool CreateOwnStream(const CDocElementInfo& info, plat::IStorage* storage, const char* name, bool largeKind,
                                   plat::ComPtr<plat::IStream>& out) {
    return plat::Succeeded(
        CreateDocStream(&info, storage, *FindStreamDescriptor(name), kCreateStreamMode, largeKind, out.Out()));
}

enum class StreamOpen { kAbsent, kFailed, kOpened };

[[nodiscard]] StreamOpen OpenForReading(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out) {
    const plat::HRESULT hr = OpenStorageStream(storage, name, kReadStreamMode, out.Out());
    if (hr == plat::STG_E_FILENOTFOUND) return StreamOpen::kAbsent;
    return plat::Failed(hr) ? StreamOpen::kFailed : StreamOpen::kOpened;
}

// OpenForReading for a reader that answers 1 for an absent stream and `failed` for one that
// cannot be opened: false, with that answer, when the stream is not open.
[[nodiscard]] bool OpenOrAnswer(plat::IStorage* storage, const char* name, plat::ComPtr<plat::IStream>& out,
                                int32_t failed, int32_t& answer) {
    switch (OpenForReading(storage, name, out)) {
        case StreamOpen::kAbsent:
            answer = result::kOk;
            return false;
        case StreamOpen::kFailed:
            answer = failed;
            return false;
        case StreamOpen::kOpened:
            break;
    }
    return true;
}

// Reads a stream of segments with `read` (read-only: nothing to commit); whether both the attach
// and the read succeeded.
template <class ReadFn>
[[nodiscard]] bool ReadSegments(plat::IStream* stream, ReadFn read) {
    CSegmentStream segments;
    const bool loaded = segments.Attach(stream, true, 0) && read(segments);
    static_cast<void>(segments.Detach(false));
    return loaded;
}

// A store of the table that reads and writes its text in pieces (the body and temporary stores).
CLazyTextStore* AsPieceStore(CTextStore* store) { return dynamic_cast<CLazyTextStore*>(store); }

CLazyTextStore* BodyStore(CDocTextStores& stores) {
    CTextStore* body = nullptr;
    // the store table makes the body as a piece-table store
    return stores.FindStore(CDocTextStores::kBodyStoreId, body) ? dynamic_cast<CLazyTextStore*>(body) : nullptr;
}

// ---- Saving ----

// "DocumentText": removed while the body holds only its end; a fast save rewrites the stream in
// place when it can open it, keeping the pieces that did not change.
[[nodiscard]] int32_t SaveBodyText(CLazyTextStore& body, plat::IStorage* storage, const CDocElementInfo& info,
                                   bool fast) {
    if (body.GetCount() < 2) return RemoveStream(storage, native_name::kDocumentText);
    plat::ComPtr<plat::IStream> stream;
    const bool inPlace =
        fast && plat::Succeeded(OpenStorageStream(storage, native_name::kDocumentText, kRewriteStreamMode, stream.Out()));
    // A body still reading its pieces from a stream of this storage must hold them all before
    // that stream is replaced.
    if (!inPlace && body.HasPendingPieces() && !body.LoadUpTo(-1)) return result::kOtherFailure;
    if (!inPlace && !CreateOwnStream(info, storage, native_name::kDocumentText, true, stream)) return result::kCannotCreate;
    const bool saved = body.SaveBody(stream.Get(), inPlace);
    stream.Reset();
    return EndSaveStep(storage, saved ? result::kOk : result::kOtherFailure, {native_name::kDocumentText});
}

// A text store's position tables as one segment stream; the stream goes again when the store
// recorded nothing in it.
[[nodiscard]] int32_t SavePositionTables(CTextStore& store, plat::IStorage* storage, const char* name,
                                         const CDocElementInfo& info, bool largeKind, int32_t positionKind) {
    plat::ComPtr<plat::IStream> stream;
    if (!CreateOwnStream(info, storage, name, largeKind, stream)) return result::kCannotCreate;
    CSegmentStream segments;
    bool written = segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) &&
                   store.SavePositionEntries(segments, 0, positionKind);
    const bool recorded = segments.GetSegmentCount() > 0;
    written = segments.Detach(true) && written;
    stream.Reset();
    if (!written) return EndSaveStep(storage, result::kOtherFailure, {name});
    return recorded ? result::kOk : RemoveStream(storage, name);
}

// "Footnote" and "FootnotePositionTables", both removed when the document has no footnote text
// (footnotes null).
[[nodiscard]] int32_t SaveFootnoteText(CTextStore* footnotes, plat::IStorage* storage, const CDocElementInfo& info,
                                       int32_t positionKind) {
    if (footnotes == nullptr) {
        const int32_t removed = RemoveStream(storage, native_name::kFootnote);
        return removed != result::kOk ? removed : RemoveStream(storage, native_name::kFootnotePositionTables);
    }
    plat::ComPtr<plat::IStream> stream;
    if (!CreateOwnStream(info, storage, native_name::kFootnote, true, stream)) return result::kCannotCreate;
    CSegmentStream segments;
    bool written = segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode) && footnotes->SaveSegment(segments, 0);
    written = segments.Detach(true) && written;
    stream.Reset();
    if (!written) return EndSaveStep(storage, result::kOtherFailure, {native_name::kFootnote});
    return SavePositionTables(*footnotes, storage, native_name::kFootnotePositionTables, info, false, positionKind);
}

// The style sheet's styles with their headers, then "Font".
[[nodiscard]] int32_t SaveStylesAndFonts(CLayoutStyleSheet& sheet, CFontTable& fonts, plat::IStorage* storage) {
    const bool saved = sheet.SaveStyleStreams(storage, kStyleFormat, CLayoutStyleSheet::kAllStyleStreams) == 1 &&
                       fonts.Save(storage) == 1;
    return EndSaveStep(storage, saved ? result::kOk : result::kOtherFailure,
                       {style_stream_names::kHeader, style_stream_names::kPageLayoutStyle,
                        style_stream_names::kPageLayoutStyleHeader, style_stream_names::kTextLayoutStyle, kFontStreamName});
}

// The names of the marks written; in the earlier layout the copies' marks.
[[nodiscard]] int32_t SaveMarkTag(CTextPositionTable* marks, plat::IStorage* storage, bool copies) {
    if (marks == nullptr) return RemoveStream(storage, native_name::kMarkTag);
    const int32_t written = copies ? marks->WriteCopyMarkTag(storage, 0) : marks->WriteMarkTag(storage);
    return EndSaveStep(storage, written, {native_name::kMarkTag});
}

// "GroupingFileName", removed when the table is not made or holds no file.
[[nodiscard]] int32_t SaveGroupingFileNames(CGroupingFileTable* files, plat::IStorage* storage) {
    if (files == nullptr || files->GetCount() <= 1) return RemoveStream(storage, CGroupingFileTable::kStreamName);
    return EndSaveStep(storage, files->Save(storage), {CGroupingFileTable::kStreamName});
}

[[nodiscard]] int32_t SaveAbstractRanges(const CAbstractRangeTable* ranges, plat::IStorage* storage) {
    // The summary settings' option that leaves the ranges out joins here with the summarizer.
    if (ranges == nullptr) return RemoveStream(storage, native_name::kAbstractRange);
    return EndSaveStep(storage, ranges->SaveRanges(storage), {native_name::kAbstractRange});
}

// "AutoLayout": written while the postcard status is set, else removed.
[[nodiscard]] int32_t SaveAutoLayout(const CAlAreas* areas, plat::IStorage* storage) {
    if (areas == nullptr) return RemoveStream(storage, kAutoLayoutStreamName);
    return EndSaveStep(storage, areas->WriteStream(storage), {kAutoLayoutStreamName});
}

[[nodiscard]] int32_t SaveAbstractLevels(const CAbstractLevelTable* levels, plat::IStorage* storage) {
    if (levels == nullptr) return RemoveStream(storage, native_name::kAbstractLevel);
    return EndSaveStep(storage, levels->SaveLevels(storage), {native_name::kAbstractLevel});
}

// The frame elements; a failed frame save leaves none of them half written.
[[nodiscard]] int32_t SaveFrameElements(CDocFrameTable& frames, plat::IStorage* storage, bool currentFormat,
                                        const CDocElementInfo& info) {
    if (frames.SaveFrames(storage, currentFormat ? 1 : 0, info) == 1) return result::kOk;
    CFrameStreamSet written(&frames, storage, CFrameStreamSet::Mode::kSave, &info);
    static_cast<void>(written.PrepareForSave());  // the save has failed either way
    return result::kOtherFailure;
}

// ---- Loading ----

// The tables of "ReferenceFiles", made when their section is read.
class ModelReferenceTables final : public IReferenceFileTables {
public:
    explicit ModelReferenceTables(CDocumentModel& model) : model_(model) {}
    CMergeItemList* MergeItems() override { return model_.GetMergeItems(1); }
    CPageIndexManager* PageIndex() override { return model_.GetPageIndexLinks(1); }

private:
    CDocumentModel& model_;
};

// "DocumentText": absent is an empty body; a stream that cannot be opened otherwise gives 0.
[[nodiscard]] int32_t LoadBodyText(CLazyTextStore& body, plat::IStorage* storage, bool fast) {
    plat::ComPtr<plat::IStream> stream;
    if (int32_t answer = 0; !OpenOrAnswer(storage, native_name::kDocumentText, stream, result::kElementAbsent, answer)) {
        return answer;
    }
    return body.LoadBody(stream.Get(), fast) ? result::kOk : result::kOtherFailure;
}

// A text store's position tables; absent is none.
[[nodiscard]] int32_t LoadPositionTables(CTextStore& store, plat::IStorage* storage, const char* name) {
    plat::ComPtr<plat::IStream> stream;
    if (int32_t answer = 0; !OpenOrAnswer(storage, name, stream, result::kOtherFailure, answer)) return answer;
    const bool loaded =
        ReadSegments(stream.Get(), [&](CSegmentStream& segments) { return store.LoadPositionEntries(segments, 0); });
    return loaded ? result::kOk : result::kOtherFailure;
}

// "Footnote", then its position tables; without the text neither is read.
[[nodiscard]] int32_t LoadFootnoteText(CDocTextStores& stores, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    if (int32_t answer = 0; !OpenOrAnswer(storage, native_name::kFootnote, stream, result::kOtherFailure, answer)) {
        return answer;
    }
    CTextStore* footnotes = nullptr;
    if (!stores.GetStore(CDocTextStores::kFootnoteStoreId, footnotes)) return result::kNoMemory;
    const bool loaded =
        ReadSegments(stream.Get(), [&](CSegmentStream& segments) { return footnotes->LoadSegment(segments, 0); });
    if (!loaded) return result::kOtherFailure;
    return LoadPositionTables(*footnotes, storage, native_name::kFootnotePositionTables);
}

// A link table's stream: written by the table when it is held, else removed.
template <class Table, class Save>
[[nodiscard]] int32_t SaveLinkStream(plat::IStorage* storage, const char* name, Table* table, Save save) {
    if (table == nullptr) return RemoveStream(storage, name);
    return EndSaveStep(storage, save(*table), {name});
}

// A link table's stream read in place of what the table holds: a held table is emptied first,
// so that an absent stream leaves it empty.
template <class GetTable, class Empty, class Read>
[[nodiscard]] int32_t LoadLinkStream(plat::IStorage* storage, const char* name, GetTable getTable, Empty empty, Read read) {
    if (auto* held = getTable(false)) empty(*held);
    return LoadWhenPresent(storage, name, [&] { return getTable(true); }, read);
}

}  // namespace

int32_t CDocumentModel::SaveNamedStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr || fontTable_ == nullptr || styleSheet_ == nullptr ||
        frameTable_ == nullptr) {
        return result::kOtherFailure;
    }
    CLazyTextStore* body = BodyStore(*textStores_);
    if (body == nullptr) return result::kOtherFailure;
    const bool fast = IsFast(flags);
    const CDocElementInfo& info = GetElementInfo();

    CTextPositionTable* marks = GetPositionTable(0);
    if (marks != nullptr) marks->PrepareSave();
    // The walk over the texts that would keep only the fonts in use is still to come: every
    // font is kept, as in a fast save.
    fontTable_->ClearUsedMarks(1);

    // The earlier layout saves converted copies of the body and footnote texts, with copies of
    // their marks.
    const bool earlier = formatCode == io::kEarlierNamed;
    const int32_t positionKind = earlier ? CTextPositionTable::kCopyEntriesKind : kPositionLayout;
    CV5TextCopy bodyCopy(*textStores_, &v5TextDocument_, CV5TextSavePass::kModeTexts);
    CLazyTextStore* savedBody = earlier ? AsPieceStore(bodyCopy.Make(*body, CDocTextStores::kBodyStoreId)) : body;
    int32_t saved = savedBody != nullptr ? SaveBodyText(*savedBody, storage, info, fast && !earlier) : result::kOtherFailure;
    if (saved == result::kOk) {
        saved = SavePositionTables(*savedBody, storage, native_name::kDocumentTextPositionTables, info, true,
                                   positionKind);
    }
    if (saved == result::kOk && earlier) bodyCopy.EndAfterSave();
    CTextStore* footnotes = nullptr;
    const bool hasFootnotes = textStores_->FindStore(CDocTextStores::kFootnoteStoreId, footnotes);
    CV5TextCopy footnoteCopy(*textStores_, &v5TextDocument_, CV5TextSavePass::kModeTexts);
    if (hasFootnotes && earlier) footnotes = footnoteCopy.Make(*footnotes, CDocTextStores::kFootnoteStoreId);
    if (saved == result::kOk && hasFootnotes && footnotes == nullptr) saved = result::kOtherFailure;
    if (saved == result::kOk) saved = SaveFootnoteText(hasFootnotes ? footnotes : nullptr, storage, info, positionKind);
    if (saved == result::kOk && hasFootnotes && earlier) footnoteCopy.EndAfterSave();
    if (saved == result::kOk) {
        saved = SaveFrameElements(*frameTable_, storage, formatCode == io::kCurrentNamed, info);
    }
    if (saved == result::kOk) {
        saved = SaveLinkStream(storage, CNamedRangeTable::kStreamName, GetNamedRangeTable(0),
                               [&](CNamedRangeTable& t) { return t.Save(storage); });
    }
    if (saved == result::kOk) saved = EndSaveStep(storage, SaveNumberingLinks(*this, storage),
                                                  {CNumberingSettings::kLinkStreamName, CNumberingSettings::kReferenceStreamName});
    if (saved == result::kOk) saved = EndSaveStep(storage, SaveFootnoteLinks(*this, storage), {CFootnoteManager::kStreamName});
    if (saved == result::kOk) {
        saved = SaveLinkStream(storage, CPageRefManager::kStreamName, GetPageReferSettings(1),
                               [&](CPageRefManager& t) { return t.SaveLinks(storage); });
    }
    if (saved == result::kOk) {
        saved = SaveLinkStream(storage, CNoteTable::kStreamName, GetNoteTable(0),
                               [&](CNoteTable& t) { return t.Save(storage, earlier); });
    }
    if (saved == result::kOk) {
        saved = SaveLinkStream(storage, CPageIndexManager::kStreamName, GetPageIndexLinks(0),
                               [&](CPageIndexManager& t) { return t.SaveLinks(storage); });
    }
    if (saved == result::kOk) saved = SaveStylesAndFonts(*styleSheet_, *fontTable_, storage);
    if (saved == result::kOk) saved = SaveMarkTag(marks, storage, earlier);
    if (saved == result::kOk) saved = SaveGroupingFileNames(GetGroupingFileNames(0), storage);
    if (saved == result::kOk) saved = SaveReferenceFiles(GetMergeItems(0), GetPageIndexLinks(0), info, storage);
    if (saved == result::kOk) saved = SaveAbstractRanges(GetAbstractRangeTable(0), storage);
    if (saved == result::kOk) saved = SaveAbstractLevels(GetAbstractLevels(0), storage);
    // For the current layout "AutoLayout" and "Summarizer" end the sequence once written.
    if (saved == result::kOk && formatCode == io::kCurrentNamed) saved = SaveAutoLayout(GetAlAreas(0), storage);
    // Without a summary a stream read with the document is carried over as it was.
    if (saved == result::kOk && summary_ != nullptr) {
        saved = EndSaveStep(storage, summary_->SaveSummarizerSettings(storage), {"Summarizer"});
    }
    if (marks != nullptr) {
        marks->ResetAfterSave();
        if (earlier) marks->DeleteCopyMarks();
    }
    return saved;
}

int32_t CDocumentModel::LoadNamedStreams(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (storage == nullptr || textStores_ == nullptr || fontTable_ == nullptr || styleSheet_ == nullptr ||
        frameTable_ == nullptr) {
        return result::kOtherFailure;
    }
    CLazyTextStore* body = BodyStore(*textStores_);
    if (body == nullptr) return result::kOtherFailure;
    referencesMissing_ = false;

    // The files that fields and records name by id come first.
    int32_t loaded = LoadLinkStream(
        storage, CGroupingFileTable::kStreamName, [this](bool make) { return GetGroupingFileNames(make ? 1 : 0); },
        [](CGroupingFileTable& t) { t.Clear(); },
        [](CGroupingFileTable& t, plat::IStream* stream) { return t.Load(stream); });
    if (loaded == result::kOk) loaded = LoadWhenPresent(
        storage, native_name::kMarkTag, [this] { return GetPositionTable(1); },
        [](CTextPositionTable& marks, plat::IStream* stream) { return marks.LoadMarkNames(stream); });
    if (loaded == result::kOk && fontTable_->Load(storage) != 1) loaded = result::kOtherFailure;
    const bool earlier = formatCode == io::kEarlierNamed;
    const auto loadStyles = [&] {
        if (loaded == result::kOk &&
            styleSheet_->LoadStyleStreams(storage, kStyleFormat, CLayoutStyleSheet::kAllStyleStreams) != 1) {
            loaded = result::kOtherFailure;
        }
    };
    // The earlier layout's texts name the styles of their paragraphs by number, which their
    // conversion looks up: the styles come in before any text.
    if (earlier) loadStyles();
    if (loaded == result::kOk) loaded = LoadBodyText(*body, storage, IsFast(flags));
    if (loaded == result::kOk) loaded = LoadPositionTables(*body, storage, native_name::kDocumentTextPositionTables);
    // The earlier layout's texts are converted once they are in, with their marks.
    if (loaded == result::kOk && earlier && ConvertLoadedV5Text(*body, &v5TextDocument_) != 1) loaded = result::kBadData;
    if (loaded == result::kOk) loaded = LoadFootnoteText(*textStores_, storage);
    CTextStore* footnotes = nullptr;
    if (loaded == result::kOk && earlier && textStores_->FindStore(CDocTextStores::kFootnoteStoreId, footnotes) &&
        ConvertLoadedV5Text(*footnotes, &v5TextDocument_) != 1) {
        loaded = result::kBadData;
    }
    if (loaded == result::kOk && frameTable_->LoadFrames(storage, formatCode == io::kCurrentNamed) != 1) {
        loaded = result::kOtherFailure;
    }
    if (loaded == result::kOk) loaded = LoadNumberingLinks(*this, storage);
    if (loaded == result::kOk) {
        loaded = LoadLinkStream(
            storage, CNamedRangeTable::kStreamName, [this](bool make) { return GetNamedRangeTable(make ? 1 : 0); },
            [](CNamedRangeTable& t) { t.Clear(); },
            [](CNamedRangeTable& t, plat::IStream* stream) { return t.Load(stream); });
    }
    if (loaded == result::kOk) loaded = LoadFootnoteLinks(*this, storage);
    if (loaded == result::kOk) {
        loaded = LoadLinkStream(
            storage, CPageRefManager::kStreamName, [this](bool make) { return GetPageReferSettings(make ? 0 : 1); },
            [](CPageRefManager& t) { t.Reset(); },
            [](CPageRefManager& t, plat::IStream* stream) { return t.LoadLinks(stream); });
    }
    if (loaded == result::kOk) {
        loaded = LoadLinkStream(
            storage, CNoteTable::kStreamName, [this](bool make) { return GetNoteTable(make ? 1 : 0); },
            [](CNoteTable& t) { t.Clear(); },
            [](CNoteTable& t, plat::IStream* stream) { return t.Load(stream); });
    }
    if (loaded == result::kOk) {
        loaded = LoadLinkStream(
            storage, CPageIndexManager::kStreamName, [this](bool make) { return GetPageIndexLinks(make ? 1 : 0); },
            [](CPageIndexManager& t) { t.Reset(); },
            [](CPageIndexManager& t, plat::IStream* stream) { return t.LoadLinks(stream); });
    }
    // Page references whose anchor stands in a text of the document (the body, the footnotes, a
    // frame's text) are no orphans.
    if (CPageRefManager* references = GetPageReferSettings(1); loaded == result::kOk && references != nullptr) {
        CDocTextStores::Iterator at;
        for (CTextStore* store = textStores_->FirstStore(at); store != nullptr; store = textStores_->NextStore(at)) {
            CTextFieldAccess fields(store, this);
            references->AfterLoad(fields);
        }
    }
    if (!earlier) loadStyles();
    if (loaded == result::kOk) {
        loaded = LoadWhenPresent(
            storage, native_name::kAbstractRange, [this] { return GetAbstractRangeTable(1); },
            [](CAbstractRangeTable& ranges, plat::IStream* stream) { return ranges.LoadRanges(stream); });
    }
    // Every text has read its position segment by now: a named mark that none placed (its
    // segment absent or ended early) goes to the start of the body rather than being lost at the
    // next save.
    CTextPositionTable* marks = GetPositionTable(0);
    if (loaded == result::kOk && marks != nullptr) marks->PlaceAwaitingMarks(CDocTextStores::kBodyStoreId);
    if (loaded == result::kOk) EndLinkLoad(*this);
    if (loaded == result::kOk) {
        loaded = LoadWhenPresent(
            storage, native_name::kAbstractLevel, [this] { return GetAbstractLevels(1); },
            [](CAbstractLevelTable& levels, plat::IStream* stream) { return levels.LoadLevels(stream); });
    }
    // For the current layout "AutoLayout" joins here, and the postcard status that the edit
    // styles brought. "ReferenceFiles" ends the sequence: a failure only marks the references
    // missing.
    if (loaded == result::kOk && formatCode == io::kCurrentNamed) {
        loaded = LoadWhenPresent(
            storage, kAutoLayoutStreamName, [this] { return GetAlAreas(1); },
            [](CAlAreas& areas, plat::IStream* stream) { return areas.ReadStream(stream); });
        const uint32_t status = control_ != nullptr ? control_->StyleStreams().autoLayoutFlags : 0;
        CAlAreas* areas = status != 0 ? GetAlAreas(1) : GetAlAreas(0);
        if (loaded == result::kOk && areas != nullptr) areas->SetStatus(status);
    }
    if (loaded == result::kOk) {
        ModelReferenceTables tables(*this);
        referencesMissing_ = LoadReferenceFiles(tables, storage) != result::kOk;
    }
    return loaded;
}

int32_t CDocumentModel::SaveToStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    PaginateBeforeSave(*this);
    if (io::ModeOf(flags) == io::kSaveRange && IsForeignFormatCode(formatCode)) {
        // A selection in a foreign format is converted from a native save of it.
        IDocumentExchange* exchange = control_ != nullptr ? control_->GetDocumentExchange() : nullptr;
        return exchange != nullptr ? exchange->ExportForeignStorage(storage, formatCode, flags, 0) : result::kOtherFailure;
    }
    if (io::ModeOf(flags) == io::kSaveRange) {
        // The earlier layouts' range save is not written yet: refused before the caret's range
        // is touched.
        if (formatCode != io::kCurrentNamed) return result::kOtherFailure;
        // A selection save writes the range list's ranges (the caret's range ended onto it
        // first); with none there is nothing to save. An edit root object not made yet has no
        // ranges.
        CEditPublic* root = control_ != nullptr ? FindEditRoot(*control_) : nullptr;
        const std::vector<const CRangeUnit*> ranges =
            root != nullptr ? root->EndSelectionForSave() : std::vector<const CRangeUnit*>();
        if (ranges.empty()) return result::kNoSingleRange;
        return SaveRangesToStorage(*root, ranges, storage);
    }
    if (IsRecordStreamFormat(formatCode)) return SaveRecordStreams(storage, formatCode, flags);
    if (formatCode != io::kCurrentNamed) {
        // The earlier layout is not written yet.
        return result::kOtherFailure;
    }
    if (control_ == nullptr) return result::kOtherFailure;
    const auto signedFlags = static_cast<int32_t>(flags);
    // The own elements that no table writes yet: the document's come back, an earlier
    // document's go. First, so that a table that comes to write one of them has the last word.
    int32_t saved = foreignElements_.RestoreUnreadOwnElements(storage);
    if (saved == result::kOk) saved = SaveViewStyles(*control_, storage, formatCode, signedFlags, &elementInfo_);
    // The edit styles keep the postcard status.
    if (const CAlAreas* areas = GetAlAreas(0)) control_->StyleStreams().autoLayoutFlags = areas->GetStatus();
    if (saved == result::kOk) saved = SaveEditStyles(*control_, storage, formatCode, signedFlags, &elementInfo_);
    if (saved == result::kOk) saved = SaveNamedStreams(storage, formatCode, flags);
    if (saved == result::kOk) saved = furtherParts_.toolbox.Restore(storage);
    if (saved == result::kOk) saved = SaveDocumentMacro(*this, elementInfo_, storage);
    if (saved == result::kOk) saved = foreignElements_.RestoreForeignElements(storage, flags);
    if (saved == result::kOk) saved = SaveSideNotes(control_->SideData(), elementInfo_, storage);
    if (saved == result::kOk) saved = SaveMergeDataName(furtherParts_.mergeDataName, elementInfo_, storage);
    if (saved == result::kOk) saved = SaveHtmlSettings(furtherParts_.html, elementInfo_, storage);
    // "VisualList" follows here.
    // The layout marks: marks that cannot be written leave none behind and do not fail the save.
    if (saved == result::kOk && layoutManager_ != nullptr) {
        static_cast<void>(SaveLayoutMarks(*layoutManager_, storage, &elementInfo_));
    }
    return saved;
}

int32_t CDocumentModel::LoadFromStorage(plat::IStorage* storage, int32_t formatCode, uint32_t flags) {
    if (formatCode == io::kCurrentNamed && io::ModeOf(flags) == io::kLoadInsertion) return InsertAtCaret(storage);
    if (IsRecordStreamFormat(formatCode) && io::ModeOf(flags) == io::kWholeDocument) {
        return LoadRecordStreams(storage, formatCode, flags);
    }
    if (IsRecordStreamFormat(formatCode) && io::ModeOf(flags) == io::kLoadFormats) {
        return LoadRecordStyles(storage, formatCode, flags);
    }
    if (formatCode == io::kCurrentNamed && io::ModeOf(flags) == io::kLoadFormats) {
        return LoadNamedFormats(storage, formatCode, flags);
    }
    if (formatCode != io::kCurrentNamed || io::ModeOf(flags) != io::kWholeDocument) {
        // The earlier layout and the insertions other than the current layout's are not read
        // yet; the document stays as it is.
        return result::kOtherFailure;
    }
    if (const int32_t cleared = ClearForWholeLoad(); cleared != result::kOk) return cleared;
    const auto signedFlags = static_cast<int32_t>(flags);
    int32_t loaded = LoadViewStyles(*control_, storage, formatCode, signedFlags);
    if (loaded == result::kOk) loaded = LoadEditStyles(*control_, storage, formatCode, signedFlags);
    if (loaded == result::kOk) loaded = LoadNamedStreams(storage, formatCode, flags);
    if (loaded == result::kOk) loaded = furtherParts_.toolbox.Keep(storage);
    // An auxiliary control (a snapshot, an import or export, a print job's copy) runs no macros.
    if (loaded == result::kOk && control_->GetAuxiliaryMode() == auxiliary_mode::kNone) {
        loaded = LoadDocumentMacro(*this, *control_, storage);
    }
    if (loaded == result::kOk) loaded = foreignElements_.KeepForeignElements(storage);
    if (loaded == result::kOk) loaded = LoadSideNotes(control_->SideData(), storage);
    if (loaded == result::kOk) loaded = LoadMergeDataName(furtherParts_.mergeDataName, storage);
    if (loaded == result::kOk) loaded = LoadHtmlSettings(furtherParts_.html, storage);
    // "VisualList" is read here.
    // Then the measuring devices take the page layout's font.
    RestartPaginationAfterLoad(*this);
    // A fast load reads the layout marks; marks that cannot be read leave the pagination to start
    // from scratch, and the load stands.
    if (loaded == result::kOk && IsFast(flags) && layoutManager_ != nullptr) {
        static_cast<void>(LoadLayoutMarks(*layoutManager_, storage));
    }
    return loaded;
}

int32_t CDocumentModel::ClearForWholeLoad() {
    if (fontTable_ != nullptr) fontTable_->Clear();
    // The page-reference settings come from the edit stream only when they differ from the
    // defaults: those of the document loaded before go first.
    if (CPageRefManager* references = GetPageReferSettings(1)) static_cast<void>(references->LoadDefaults());
    // Nothing of the document loaded before is carried into this one, even when this load fails.
    foreignElements_.Discard();
    furtherParts_.Clear();
    if (control_ == nullptr) return result::kOtherFailure;
    control_->SideData().Clear();
    // The frames go with their OLE items and figures; only the figure memories, made anew, can fail.
    if (frameTable_ != nullptr && frameTable_->Reset() != 1) return result::kNoMemory;
    ClearPaginationBeforeLoad(*this);
    return result::kOk;
}

int32_t CDocumentModel::InsertAtCaret(plat::IStorage* storage) {
    CEditPublic* root = control_ != nullptr ? GetEditRoot(*control_) : nullptr;
    if (root == nullptr) return result::kOtherFailure;
    const int32_t inserted = InsertNativeDocument(root, storage);
    // A document without text brings nothing and changes nothing.
    return inserted == transfer_code::kEmptyRange ? result::kOk : inserted;
}

}  // namespace vlk
