// The frame table's insertion load and the clipboard's paste of frames.

#include <new>

#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_link_resolver.h"
#include "control/frames/frame_paste_hints.h"
#include "control/frames/frame_stream_scanner.h"
#include "control/frames/frame_stream_set.h"

namespace vlk {

namespace {

// The paste results for frames that may not go into the context.
constexpr int32_t kRefusedTypeTwo = -112;
constexpr int32_t kRefusedTypeOne = -113;
constexpr int32_t kPasteFailed = -7;

enum class PasteVerdict {
    kPaste,    // the frames may go into the context
    kNothing,  // the storage holds no frame
    kRefused,  // code says why
};

int32_t RefusalCode(bool typeTwo, bool typeOne) {
    if (typeTwo) return kRefusedTypeTwo;
    return typeOne ? kRefusedTypeOne : kPasteFailed;
}

// Whether the frames of storage may be pasted in context: by the paste hints, or without them
// by the Types of the Frame stream's records.
PasteVerdict CheckPaste(plat::IStorage* storage, int32_t context, int32_t& code) {
    CFramePasteHints hints;
    if (hints.Load(storage) == 1) {
        const int32_t type = hints.GetFirstType();
        if (IsFrameTypePasteable(type, context) != 0) return PasteVerdict::kPaste;
        code = RefusalCode(type == kPasteTypeClass2, type == kPasteTypeClass1);
        return PasteVerdict::kRefused;
    }
    CFrameStreamScanner scanner;
    if (scanner.Open(storage) == 0) return PasteVerdict::kNothing;
    if (scanner.ReadVersionHeader() == 0 || scanner.ReadCount() == 0) {
        code = kPasteFailed;
        return PasteVerdict::kRefused;
    }
    if (scanner.GetFrameCount() == 0) return PasteVerdict::kNothing;
    if (scanner.ScanTypes() == 0) {
        code = kPasteFailed;
        return PasteVerdict::kRefused;
    }
    if (scanner.IsPasteAllowed(context) != 0) return PasteVerdict::kPaste;
    code = RefusalCode(scanner.HasType2(), scanner.HasType1());
    return PasteVerdict::kRefused;
}

}  // namespace

int32_t CDocFrameTable::ReadInsertion(CFrameStreamSet& streams, plat::IStorage* storage) {
    // A stream of a newer version is not read at all.
    if (!streams.CheckVersions() || LoadFrameRecords(streams) == 0) return 0;
    if (streams.GetFrameCount() == 0) return 1;
    // The chains the frames had where they were copied, from their paste hints.
    CFramePasteHints hints;
    if (hints.Load(storage) == 1) {
        FrameIterator it;
        while (NextFrameWithState(it, CDocFrame::kInsertedState) != 0) {
            const CFramePasteHint* hint = hints.FindByFrameIndex(it.frame->GetSourceIndex());
            if (hint != nullptr) it.frame->SetOldLinks(hint->prevLink, hint->nextLink);
        }
    }
    if (currentFormat_ != 0 && (LoadFrameNames(streams) == 0 || LoadHyperLinkRecords(streams) == 0)) return 0;
    FreeInsertedNames();
    if (LoadKindRecords(streams) == 0) return 0;
    if (LoadOleItems(streams) == 0 || LoadFigureData(streams) == 0 || !streams.CloseTextSegments()) return 0;
    CIndexMap inserted;
    if (ListFrameIds(inserted) == 0) return 0;
    CFrameLinkResolver links(*this, inserted);
    return FinishLoad(streams, true, &links);
}

int32_t CDocFrameTable::LoadForInsert(plat::IStorage* storage, int32_t currentFormat) {
    ResetForLoad();
    currentFormat_ = currentFormat;
    int32_t result = 0;
    {
        CFrameStreamSet streams(this, storage, CFrameStreamSet::Mode::kInsert);
        try {
            result = ReadInsertion(streams, storage);
        } catch (const std::bad_alloc&) {
            result = 0;
        }
    }
    // The document keeps only its own frames after a failed insertion.
    if (result == 0) {
        // The items of frames deleted with undo stay for the journal; the others go.
        DeletePendingFrames();
        DiscardLoadedItems(true);
    }
    return result;
}

int32_t CDocFrameTable::PasteFrames(plat::IStorage* storage, int32_t context, int32_t figureShift, int32_t relink,
                                    int32_t currentFormat, int32_t& code) {
    ClearFrameFlags(CDocFrame::kInsertedState);
    currentFormat_ = currentFormat;
    switch (CheckPaste(storage, context, code)) {
        case PasteVerdict::kNothing: return 1;
        case PasteVerdict::kRefused: return 0;
        case PasteVerdict::kPaste: break;
    }
    figureShift_ = figureShift;
    relinkOnInsert_ = relink;
    const int32_t result = LoadForInsert(storage, currentFormat);
    figureShift_ = 0;
    if (result == 0) code = kPasteFailed;
    return result;
}

}  // namespace vlk
