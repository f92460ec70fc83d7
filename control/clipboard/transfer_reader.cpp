// The paste of a transfer document and of plain text at the caret. The document is opened from
// its bytes (a compound file read in memory, bounded by the bytes), its "PasteProperty" read
// (absent: data of another writer, a character range), its text loaded into a temporary text of
// the target; then, inside one undo step, fonts and styles are merged, every copy's footnotes get
// fresh ids and their texts, its linked fields links of their own, and the copies go in at the
// caret, laid out once. The checks of a
// paste at a position run the same reading and checks and stop before the undo step.
#include "control/clipboard/transfer_reader.h"


#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/clipboard/block_paste.h"
#include "control/clipboard/block_rows.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/paste_target_area.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_links.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/clipboard/transfer_reader_frames.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/control_instance_key.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/editing/text_paste_site.h"
#include "control/fileio/format_codes.h"
#include "control/frameobjects/frame_controller.h"
#include "control/fileio/storage_calls.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/convlib/class_information.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// The longest "PasteProperty" any layout has: a rectangle of 0xFFFF rows and as many frames.
constexpr uint64_t kMaxPropertyBytes =
    2 * (paste_property::kBlockHeaderUnits + (paste_property::kBlockRowUnits + paste_property::kBlockFrameUnits) * 0xFFFFu);
// Paragraph-end state of data without a property record.
constexpr uint16_t kNoPropertyParaEnd = 3;

void ThrowUnlessOk(int32_t result) {
    if (result != code::kOk) throw CpErrorCode(result);
}

plat::ComPtr<plat::IStorage> OpenTransferDocument(std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> root;
    if (plat::Failed(plat::OpenMemoryStorage(bytes, plat::STGM_READ, root.Out()))) throw CpErrorCode(code::kBadData);
    plat::ClassInformation info;
    if (plat::Failed(plat::ReadClassInformation(root.Get(), info)) || info.converterName != converter_name::kVersion8) {
        throw CpErrorCode(code::kBadData);
    }
    return root;
}

// What "PasteProperty" says; a document without it is a character range of another writer.
CPasteProperty ReadPasteProperty(plat::IStorage* root) {
    CPasteProperty property;
    plat::ComPtr<plat::IStream> stream;
    if (!OpenTransferStream(root, paste_property::kStreamName, stream)) {
        property.rangeType = 0;
        property.paraEnd = kNoPropertyParaEnd;
        return property;
    }
    plat::StatStg stat;
    if (plat::Failed(stream->Stat(&stat, 0)) || stat.size > kMaxPropertyBytes) {
        throw CpErrorCode(code::kBadData);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    if (plat::Failed(ReadStream(stream.Get(), bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) ||
        read != bytes.size() || DecodePasteProperty(bytes, property) != code::kOk) {
        throw CpErrorCode(code::kBadData);
    }
    return property;
}

bool IsLineUnit(uint16_t type) { return type >= 2 && type <= 7 && type != paste_property::kRectangle; }

// The caret's position, where a paste goes; -100 when the caret stands in no text.
CTextPos CaretPlace(CEditPublic& root) {
    const CEditCaret& caret = root.GetCaret();
    if (caret.GetTextId() < 0) throw CpErrorCode(code::kCannotPaste);
    CTextPos place;
    caret.CopyPos(place);
    place.TextId = static_cast<uint16_t>(caret.GetTextId());
    place.CharIndex = caret.GetCharIndex();
    return place;
}

CTextStore& PlaceText(CEditPublic& root, const CTextPos& place) {
    CTextStore* store = nullptr;
    if (root.GetTextStores() == nullptr || !root.GetTextStores()->FindStore(place.TextId, store) || store == nullptr) {
        throw CpErrorCode(code::kCannotPaste);
    }
    return *store;
}

// Where the data goes: the caret for character ranges, the start of the caret's paragraph for
// line units.
int32_t InsertionIndex(CTextStore& text, int32_t caretIndex, uint16_t type) {
    const int32_t end = text.GetCount() - 1;
    if (caretIndex < 0 || caretIndex > end) throw CpErrorCode(code::kCannotPaste);
    if (!IsLineUnit(type)) return caretIndex;
    int32_t at = caretIndex;
    for (char16_t unit = 0; at > 0 && text.GetChars(at - 1, 1, &unit) == 1 && unit != u'\n'; --at) {
    }
    return at;
}

// The units of `copies` copies of `units` units must fit one text: a repeat count cannot ask for
// more memory than the data backs.
void CheckCopiesFit(size_t units, int32_t copies) {
    constexpr int64_t kMaxUnits = std::numeric_limits<int32_t>::max() / 2;
    // Each copy also costs its own pass (links, frames, its record), counted as so many units,
    // so that a great many copies of next to nothing are refused too.
    constexpr int64_t kCopyOverhead = 4096;
    if ((static_cast<int64_t>(units) + kCopyOverhead) * copies > kMaxUnits) throw CpErrorCode(code::kNoMemory);
}

// A ruled-line table in line units whose lines (both measures, doubled) are longer than the
// caret's line (its advance, doubled) does not fit the target: -123.
void CheckTableFits(CEditPublic& root, const CPasteProperty& property, const CTextPos& place) {
    if (!IsLineUnit(property.rangeType) || !property.tableInLines) return;
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(place.TextId) == 0) throw CpErrorCode(code::kCannotPaste);
    const int32_t line = cursor.SeekCharIndex(place.CharIndex);
    if (line < 0) throw CpErrorCode(code::kCannotPaste);
    const int64_t doubledAdvance = 2 * int64_t{LineColumnCount(cursor, line)};
    if (doubledAdvance > 0 && property.lineMeasure > doubledAdvance && property.columnMeasure > doubledAdvance) {
        throw CpErrorCode(code::kTableTooWide);
    }
}

// Characters go in only where the editing engine would take typed text: its refusals of the
// place become the paste's; its other refusals (the document's or the control's state) are left
// to the insertion itself.
void CheckCharacterInsert(CEditPublic& root, const CTextPos& place) {
    CEditLayoutState& state = root.GetLayoutState();
    CEditParaCursor cursor(state);
    if (cursor.CheckInsertInText(place.GetLayoutKey(state), place.ComputePage(state), place.Item, place.Line,
                                 place.Element) != 0) {
        return;
    }
    switch (cursor.GetError()) {
        case edit_error::kItemLine: throw CpErrorCode(code::kOntoItemLine);
        case edit_error::kFlaggedItem: throw CpErrorCode(code::kOntoFlaggedItem);
        case edit_error::kFieldKind15: throw CpErrorCode(code::kIntoKind15Field);
        case edit_error::kFreePosition: throw CpErrorCode(code::kAtFreePosition);
        case edit_error::kLineNotShown: throw CpErrorCode(code::kOntoHiddenLine);
        default: return;
    }
}

// The checks that refuse a paste at the place before anything changes: the layout kind of the
// box that shows the place.
int32_t CheckPaste(CEditPublic& root, const CPasteProperty& property, const CTextPos& place) {
    const bool inBodyOrNotes =
        place.TextId == CDocTextStores::kBodyStoreId || place.TextId == CDocTextStores::kFootnoteStoreId;
    if (property.type2Frames && !inBodyOrNotes) throw CpErrorCode(code::kFramesIntoFrame);
    const CPasteTargetArea area = PasteTargetAreaOf(root, place);
    ThrowUnlessOk(CheckPasteTargetArea(property, area));
    CheckTableFits(root, property, place);
    // A frame list's anchors go in at the place as characters do.
    if (IsCharacterRange(property.rangeType) || property.rangeType == paste_property::kFrameList) {
        CheckCharacterInsert(root, place);
    }
    return area.layoutKind;
}

// Inserts the copies' units at `at` of the caret's text and lays the text out once: the units
// inserted in all.
int32_t InsertCopies(CEditPublic& root, uint16_t textId, int32_t at, const std::vector<CTransferUnits>& copies) {
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(textId) == 0) throw CpErrorCode(code::kCannotPaste);
    const int32_t line = cursor.SeekCharIndex(at);
    if (line < 0) throw CpErrorCode(code::kCannotPaste);
    int32_t inserted = 0;
    for (const CTransferUnits& copy : copies) {
        const auto n = static_cast<int32_t>(copy.units.size());
        if (cursor.SeekCharIndex(at + inserted) < 0 ||
            cursor.InsertNoRelayout(at + inserted, copy.units, copy.records) != n) {
            throw CpErrorCode(code::kNoMemory);
        }
        inserted += n;
    }
    if (cursor.RelayoutParas(line, -1) == 0) throw CpErrorCode(code::kCannotPaste);
    return inserted;
}

struct CMergeResult {
    int32_t at;
    std::vector<CTransferUnits> copies;
    bool redrawAll;
    // A block's rows (the one copy is cut into their runs); null for text.
    const CPasteProperty* block = nullptr;
    // A frame list's storage (null for other data), the frames it brought in, and whether it
    // holds frames of other kinds.
    plat::IStorage* frameStorage = nullptr;
    CPastedFrameList frames;
    bool otherFrames = false;
};

// The frames of a frame list, their anchors in, go where the frame controller arranges them at
// the caret; a model without a frame controller leaves them at their anchors.
void ArrangePastedFrames(CEditPublic& root, const CMergeResult& merged) {
    IDocumentModel* model = root.GetControl().GetDocumentModel();
    CFrameController* controller = model != nullptr ? model->GetFrameController() : nullptr;
    if (controller == nullptr) return;
    if (controller->InsertFramesFromStorage(merged.frameStorage, merged.frames.sources, merged.frames.frames) == 0) {
        throw CpErrorCode(merged.otherFrames ? code::kOtherFramesNotPlaced : code::kCannotPaste);
    }
}

// A transfer document opened, read and checked against the place; nothing changed yet.
struct CPreparedDocument {
    plat::ComPtr<plat::IStorage> root;
    CPasteProperty property;
    int32_t at = 0;
    int32_t layoutKind = 0;  // of the box that shows the place
    std::unique_ptr<CTransferMerger> merger;
};

CPreparedDocument PrepareDocument(CEditPublic& root, plat::ComPtr<plat::IStorage> document, const CTextPos& place) {
    CTextStore& text = PlaceText(root, place);
    CPreparedDocument prepared{std::move(document), {}, 0, 0, nullptr};
    prepared.property = ReadPasteProperty(prepared.root.Get());
    prepared.layoutKind = CheckPaste(root, prepared.property, place);
    prepared.at = InsertionIndex(text, place.CharIndex, prepared.property.rangeType);
    prepared.merger = std::make_unique<CTransferMerger>(root, prepared.root.Get());
    ThrowUnlessOk(prepared.merger->LoadTexts());
    const bool intoSource = ControlInstanceKey{prepared.property.sourceSerial, prepared.property.sourceProcess} ==
                            GetInstanceKey(root.GetControl());
    prepared.merger->SetPastePlace(intoSource, place.TextId, prepared.at);
    if (prepared.property.rangeType == paste_property::kRectangle) {
        ThrowUnlessOk(CheckBlockInsert(root, place.TextId, prepared.at, prepared.property));
        std::vector<uint16_t> runs;
        runs.reserve(prepared.property.rows.size());
        for (const CPastePropertyRow& row : prepared.property.rows) runs.push_back(row.textUnits);
        prepared.merger->CheckRuns(runs);
    }
    return prepared;
}

// Where text goes at the place, once the place takes characters.
int32_t PrepareTextPlace(CEditPublic& root, const CTextPos& place) {
    CTextStore& text = PlaceText(root, place);
    CheckCharacterInsert(root, place);
    return InsertionIndex(text, place.CharIndex, 0);
}

// Runs `check` (which throws its refusal) and answers 1, or the refusal; nothing changes.
template <class Check>
int32_t RunCheck(CEditPublic* editRoot, Check check) {
    if (editRoot == nullptr || !editRoot->HasControl()) return code::kNoMemory;
    return TransferCodeOf([&] {
        check(*editRoot);
        return code::kOk;
    });
}

// Runs a paste at the caret: `prepare` reads and checks what comes in (nothing changes yet) and
// `merge` makes the copies inside the undo step; a failure anywhere puts the document back.
template <class Prepare, class Merge>
int32_t RunPaste(CEditPublic* editRoot, Prepare prepare, Merge merge) {
    if (editRoot == nullptr || !editRoot->HasControl()) return code::kNoMemory;
    bool changing = false;
    const int32_t result = TransferCodeOf([&] {
        const CTextPos place = CaretPlace(*editRoot);
        auto prepared = prepare(place);
        if (CUndoJournal* journal = editRoot->GetControl().GetUndoJournal()) journal->StoreUndoStep();
        changing = true;
        const CMergeResult merged = merge(prepared);
        int32_t caretAfter = 0;
        if (merged.block != nullptr) {
            PrepareBlockLines(*editRoot, place.TextId, merged.at, *merged.block);
            const std::vector<CBlockRecord> records =
                ComputeBlockSpans(*editRoot, place.TextId, merged.at, *merged.block);
            CTextStore& text = PlaceText(*editRoot, place);
            const int32_t before = text.GetCount();
            caretAfter = InsertBlockLines(*editRoot, place.TextId, records, merged.copies.front());
            if (!records.empty()) {
                // The rows go in from the first row's place to the last row's, moved on by all
                // that went in before it; the caret stays at the first row.
                const int32_t end = records.back().at + (text.GetCount() - before);
                static_cast<void>(RefreshPastedLinkResults(*editRoot, place.TextId, records.front().at, end));
            }
        } else {
            caretAfter = merged.at + InsertCopies(*editRoot, place.TextId, merged.at, merged.copies);
            caretAfter = RefreshPastedLinkResults(*editRoot, place.TextId, merged.at, caretAfter);
        }
        if (merged.redrawAll) editRoot->RedrawView(0);
        static_cast<void>(editRoot->GetCaret().MoveToCharIndex(caretAfter, 0, 0));  // a caret left is harmless
        if (merged.frameStorage != nullptr) ArrangePastedFrames(*editRoot, merged);
        return code::kOk;
    });
    CUndoJournal* journal = editRoot->GetControl().GetUndoJournal();
    if (result != code::kOk && changing && journal != nullptr) static_cast<void>(journal->UndoInternal(true));  // back to before
    return result;
}

// Pastes the document that `open` gives (a storage; it throws its refusal) `copies` times at the
// caret.
template <class Open>
int32_t PasteDocument(CEditPublic* editRoot, Open open, int32_t copies) {
    return RunPaste(
        editRoot, [&](const CTextPos& place) { return PrepareDocument(*editRoot, open(), place); },
        [&](CPreparedDocument& prepared) {
            CTransferMerger& merger = *prepared.merger;
            ThrowUnlessOk(merger.MergeTables());
            CMergeResult result{prepared.at, {}, false};
            if (prepared.property.rangeType == paste_property::kRectangle) {
                // A block goes in once, row by row, its rows' frames anchored in their runs as its
                // property says.
                const int32_t anchors =
                    PasteDocumentFrames(*editRoot, prepared.root.Get(), prepared.layoutKind, false, merger);
                if (static_cast<size_t>(anchors) != prepared.property.rowFrames.size()) {
                    throw CpErrorCode(code::kBadData);
                }
                result.copies.push_back(merger.MakeCopy());
                result.block = &prepared.property;
            } else {
                // A frame list goes in once; each copy of a text gets frames of its own.
                const bool frameList = prepared.property.rangeType == paste_property::kFrameList;
                const int32_t count = frameList ? 1 : copies;
                CheckCopiesFit(merger.TextUnits(), count);
                for (int32_t i = 0; i < count; ++i) {
                    static_cast<void>(PasteDocumentFrames(*editRoot, prepared.root.Get(), prepared.layoutKind,
                                                          frameList, merger, frameList ? &result.frames : nullptr));
                    result.copies.push_back(merger.MakeCopy());
                }
                if (frameList) {
                    result.frameStorage = prepared.root.Get();
                    result.otherFrames = prepared.property.otherFrames;
                }
            }
            result.redrawAll = merger.MergedFootnotes();
            merger.Commit();
            return result;
        });
}

}  // namespace

int32_t PasteTransferDocument(CEditPublic* editRoot, std::span<const uint8_t> bytes, int32_t repeatCount) {
    return PasteDocument(editRoot, [&] { return OpenTransferDocument(bytes); }, repeatCount < 1 ? 1 : repeatCount);
}

int32_t InsertNativeDocument(CEditPublic* editRoot, plat::IStorage* document) {
    return PasteDocument(
        editRoot,
        [&] {
            if (document == nullptr) throw CpErrorCode(code::kBadData);
            return plat::ComPtr<plat::IStorage>(document);
        },
        1);
}

int32_t CheckTransferDocument(CEditPublic* editRoot, std::span<const uint8_t> bytes, const CTextPos& place) {
    return RunCheck(editRoot, [&](CEditPublic& root) {
        static_cast<void>(PrepareDocument(root, OpenTransferDocument(bytes), place));
    });
}

int32_t CheckTransferDocumentAtCaret(CEditPublic* editRoot, std::span<const uint8_t> bytes) {
    return RunCheck(editRoot, [&](CEditPublic& root) {
        static_cast<void>(PrepareDocument(root, OpenTransferDocument(bytes), CaretPlace(root)));
    });
}

int32_t ReadTransferProperty(std::span<const uint8_t> bytes, CPasteProperty& out) {
    return TransferCodeOf([&] {
        out = ReadPasteProperty(OpenTransferDocument(bytes).Get());
        return code::kOk;
    });
}

int32_t PastePlainText(CEditPublic* editRoot, std::u16string_view text, int32_t repeatCount) {
    const int32_t copies = repeatCount < 1 ? 1 : repeatCount;
    return RunPaste(
        editRoot,
        [&](const CTextPos& place) {
            CTransferUnits units;
            units.units = std::u16string(text);
            if (units.units.empty()) throw CpErrorCode(code::kEmptyRange);
            CheckCopiesFit(units.units.size(), copies);
            units.records.assign(units.units.size(), editRoot->GetCaret().GetInputStyle());
            const int32_t at = PrepareTextPlace(*editRoot, place);
            return std::make_pair(at, std::move(units));
        },
        [&](std::pair<int32_t, CTransferUnits>& prepared) {
            CMergeResult result{prepared.first, {}, false};
            result.copies.assign(static_cast<size_t>(copies), prepared.second);
            return result;
        });
}

namespace {

class CPlainTextPaste final : public ITextPasteSite {
public:
    int32_t PasteText(CEditPublic& root, std::u16string_view units) override { return PastePlainText(&root, units); }
};

}  // namespace

ITextPasteSite& PlainTextPaste() {
    static CPlainTextPaste site;
    return site;
}

int32_t CheckTextInsert(CEditPublic* editRoot, const CTextPos& place) {
    return RunCheck(editRoot, [&](CEditPublic& root) { static_cast<void>(PrepareTextPlace(root, place)); });
}

}  // namespace vlk
