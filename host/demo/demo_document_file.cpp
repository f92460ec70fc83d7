/*
 * Writes a document as separate streams of a storage and reads it back, directly or through a
 * compound file on disk. The parts run in a fixed order, each only while the result is still 1, so
 * the caller gets the code of the first part that failed. When loading, a missing text, position
 * or mark stream stands for an empty part and is no error. Only SaveDocumentFile commits, and only
 * after every part was written.
 */
#include "host/demo/demo_document_file.h"

#include "control/fileio/storage_calls.h"
#include "control/shell/document/document_model.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_position_table.h"
#include "host/demo/demo_document.h"
#include "platform/com/unknown.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/storage_result.h"

namespace khost::demo {

namespace {

// Saving and loading share the two body stream names. If one changed, the body part of an existing
// file would be taken as missing and load as empty without an error.
constexpr char kBodyTextStream[] = "DocumentText";
constexpr char kBodyPositionsStream[] = "DocumentTextPositionTables";
// Used for loading only: WriteMarkTag is given the storage, not this name, so the two have to
// agree or the marks load as none.
constexpr char kMarkNamesStream[] = "MarkTag";

// Files and streams alike.
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
// Loading does not write, so the file and its streams are opened for reading only.
constexpr uint32_t kOpenMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;
// The layout of the position segments, and the style streams' format, of the current file
// format.
constexpr int32_t kPositionLayout = 6;
// One constant serves both SaveStyleStreams and LoadStyleStreams, so the two sides cannot drift
// apart.
constexpr uint32_t kStyleFormat = vlk::style_stream_format::kCurrentFormat;

constexpr int32_t kCannotCreate = -1;
constexpr int32_t kWriteFailed = -3;
constexpr int32_t kCannotOpen = -20;
constexpr int32_t kFailed = -32;
// A failure although it is zero, while the other failures are negative. Results therefore have to
// be compared with 1; a test for nonzero would take -20 as success.
constexpr int32_t kCannotOpenText = 0;

// The body text: removed when the body is empty, else written whole.
[[nodiscard]] int32_t SaveBodyText(vlk::CLazyTextStore& body, plat::IStorage* storage) {
    // The count includes the end-of-text unit, so an empty body has 1 and a body of one character
    // has 2. Removing the stream also clears away one that is already in the storage, which would
    // otherwise load as the text.
    if (body.GetCount() < 2) {
        return vlk::RemoveElementIfPresent(storage, kBodyTextStream) ? 1 : kFailed;
    }
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(vlk::CreateLibraryStream(storage, kBodyTextStream, kCreateMode, true, stream.Out()))) {
        return kCannotCreate;
    }
    return body.SaveBody(stream.Get(), false) ? 1 : kFailed;
}

// The body's position segment; the stream goes again when the body has nothing to keep there.
[[nodiscard]] int32_t SaveBodyPositions(vlk::CLazyTextStore& body, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(vlk::CreateLibraryStream(storage, kBodyPositionsStream, kCreateMode, true, stream.Out()))) {
        return kCannotCreate;
    }
    vlk::CSegmentStream segments;
    if (!segments.Attach(stream.Get(), false, vlk::CSegmentStream::kWriteMode)) return kFailed;
    const bool written = body.SavePositionEntries(segments, 0, kPositionLayout);
    // Asked while the segments are still attached; the answer decides below whether the stream is
    // kept.
    const bool recorded = segments.GetSegmentCount() > 0;
    // Detach stands first in the condition, so the segments are detached even when writing the
    // entries failed.
    if (!segments.Detach(true) || !written) return kFailed;
    if (!recorded) {
        // The reference held here is given up before the stream is removed, so that it does not
        // point to a removed element.
        stream.Reset();
        if (!vlk::RemoveElementIfPresent(storage, kBodyPositionsStream)) return kFailed;
    }
    return 1;
}

[[nodiscard]] int32_t LoadBodyText(vlk::CLazyTextStore& body, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = vlk::OpenStorageStream(storage, kBodyTextStream, kOpenMode, stream.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return 1;  // an empty body
    if (plat::Failed(opened)) return kCannotOpenText;
    return body.LoadBody(stream.Get(), false) ? 1 : kFailed;
}

[[nodiscard]] int32_t LoadBodyPositions(vlk::CLazyTextStore& body, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = vlk::OpenStorageStream(storage, kBodyPositionsStream, kOpenMode, stream.Out());
    // SaveBodyPositions removes the stream when it recorded no segment, so its absence is a normal
    // state.
    if (opened == plat::STG_E_FILENOTFOUND) return 1;
    if (plat::Failed(opened)) return kFailed;
    vlk::CSegmentStream segments;
    if (!segments.Attach(stream.Get(), true, 0)) return kFailed;
    const bool loaded = body.LoadPositionEntries(segments, 0);
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    return loaded ? 1 : kFailed;
}

[[nodiscard]] int32_t LoadMarkNames(vlk::CTextPositionTable& marks, plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    const plat::HRESULT opened = vlk::OpenStorageStream(storage, kMarkNamesStream, kOpenMode, stream.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return 1;  // a document without marks
    if (plat::Failed(opened)) return kFailed;
    return marks.LoadMarkNames(stream.Get());
}

}  // namespace

int32_t SaveDocumentParts(DemoDocument& document, plat::IStorage* storage) {
    vlk::CFontTable& fonts = *document.Model().GetFontTable();
    vlk::CLayoutStyleSheet& sheet = *document.Model().GetStyleSheet();
    // PrepareSave and ResetAfterSave enclose the whole save. The parts below pass failures on
    // through result and do not return early, so the reset is reached after a failed part too.
    document.Marks().PrepareSave();
    fonts.ClearUsedMarks(1);

    int32_t result = SaveBodyText(document.Body(), storage);
    if (result == 1) result = SaveBodyPositions(document.Body(), storage);
    if (result == 1) {
        const int32_t styles = sheet.SaveStyleStreams(storage, kStyleFormat, vlk::CLayoutStyleSheet::kAllStyleStreams);
        // The fonts are saved only when the styles were, and a failure of either comes out as -32,
        // whatever code the call itself gave.
        result = styles == 1 && fonts.Save(storage) == 1 ? 1 : kFailed;
    }
    if (result == 1) result = document.Marks().WriteMarkTag(storage);
    document.Marks().ResetAfterSave();
    return result;
}

int32_t LoadDocumentParts(DemoDocument& document, plat::IStorage* storage) {
    vlk::CFontTable& fonts = *document.Model().GetFontTable();
    int32_t result = LoadMarkNames(document.Marks(), storage);
    if (result == 1) {
        // Entries already in the table are dropped before loading, so fonts of the new engine do
        // not stay beside those of the file.
        fonts.Clear();
        result = fonts.Load(storage) == 1 ? 1 : kFailed;
    }
    if (result == 1) result = LoadBodyText(document.Body(), storage);
    if (result == 1) result = LoadBodyPositions(document.Body(), storage);
    if (result == 1) {
        vlk::CLayoutStyleSheet& sheet = *document.Model().GetStyleSheet();
        const int32_t styles = sheet.LoadStyleStreams(storage, kStyleFormat, vlk::CLayoutStyleSheet::kAllStyleStreams);
        result = styles == 1 ? 1 : kFailed;
    }
    return result;
}

int32_t SaveDocumentFile(DemoDocument& document, const std::string& path) {
    plat::ComPtr<plat::IStorage> file;
    if (plat::Failed(plat::CreateCompoundFile(path, kCreateMode, file.Out()))) return kCannotOpen;
    const int32_t result = SaveDocumentParts(document, file.Get());
    // A failed part returns its own code and skips the commit; -3 is left for a commit that fails
    // after all parts were written.
    if (result != 1) return result;
    return plat::Failed(file->Commit(0)) ? kWriteFailed : 1;
}

int32_t LoadDocumentFile(DemoDocument& document, const std::string& path) {
    plat::ComPtr<plat::IStorage> file;
    if (plat::Failed(plat::OpenCompoundFile(path, kOpenMode, file.Out()))) return kCannotOpen;
    return LoadDocumentParts(document, file.Get());
}

bool ListFileElements(const std::string& path, std::vector<plat::StatStg>& elements) {
    plat::ComPtr<plat::IStorage> file;
    // The elements are asked for only when the file opened, so on a failed open the caller's
    // vector is left as it was.
    return !plat::Failed(plat::OpenCompoundFile(path, kOpenMode, file.Out())) &&
           !plat::Failed(file->EnumElements(&elements));
}

}  // namespace khost::demo
