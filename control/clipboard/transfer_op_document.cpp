// The transfer document of a copied range: the copied text as "DocumentText", the texts of the
// footnotes it references as "Footnote" (closed by the footnote text's closing anchor), the
// styles and the fonts in use, the links of its linked fields, and "PasteProperty"; then its
// plain-text forms.

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "control/clipboard/journal_pause.h"
#include "control/clipboard/line_table_measures.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_document.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_frame_streams.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_links.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/control_instance_key.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/plain_text_export.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

namespace code = transfer_code;

// The copy makes no page style of its own for the range.
constexpr uint16_t kNoPageStyle = 0xFFFF;

void Check(int32_t result) {
    if (result != code::kOk) throw CpErrorCode(result);
}

bool IsLineUnitOfWholeParagraphs(int32_t type) { return type == 3 || type == 6 || type == 7; }

bool IsLineUnit(int32_t type) { return type >= 2 && type <= 7 && type != 5; }

// The footnote entries that the copied text references, followed by the footnote text's
// closing anchor: a field of kind 15 without footnote id, carrying the parameter "Note". The
// entries of one range go as one span from the first to the last; those of several ranges go
// one by one in the order met. False when none of the footnotes has an entry.
bool CopyFootnotes(CTextStore& footnotes, const std::vector<uint16_t>& ids, bool oneByOne, CTextStore& target,
                   CFontTable* fonts) {
    const CFootnoteEntries entries = FindFootnoteEntries(footnotes);
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const uint16_t id : ids) {
        const auto entry = entries.find(id);
        if (entry == entries.end()) continue;
        if (oneByOne || spans.empty()) {
            spans.push_back(entry->second);
        } else {
            spans.front().first = std::min(spans.front().first, entry->second.first);
            spans.front().second = std::max(spans.front().second, entry->second.second);
        }
    }
    if (spans.empty()) return false;
    // Frames anchored in footnote texts do not travel: their anchors stay behind.
    CTransferCopier copier(&target, fonts, {.writing = true, .collecting = false, .copyFrameAnchors = false});
    copier.SetTrackLineEnds(false);
    for (const auto& [start, end] : spans) copier.CopySpan(footnotes, start, end, false);
    CFieldItem closing(&target);
    const char16_t noFootnote = CTextStore::kEndOfText;
    static constexpr char16_t kNoteParam[] = u"Note";
    int32_t length = 0;
    int32_t delta = 0;
    if (closing.Create(target.GetCount() - 1, CDocTextStores::kFootnoteFieldKind, CDocTextStores::kFootnoteFieldFlags, 0,
                       1, &noFootnote, nullptr, length) == 0 ||
        closing.SetParam(0, 1, 4, kNoteParam, nullptr, delta) == 0) {
        throw CpErrorCode(code::kNoMemory);
    }
    return true;
}

std::u16string ArrayUnits(const plat::RecordArray& array) {
    std::u16string units(array.Count(), u'\0');
    if (array.Read(0, units.data(), array.Count()) != array.Count()) throw CpErrorCode(code::kNoMemory);
    return units;
}

// The clipboard's text forms of the collected text.
void MakeTextForms(const std::u16string& text, CTransferContent& content) {
    plat::RecordArray units(2);
    if (units.Append(text.data(), static_cast<uint32_t>(text.size())) != text.size()) throw CpErrorCode(code::kNoMemory);
    plat::RecordArray lines(2);
    static_cast<void>(CopyUnitsAsCrLfText(&units, &lines));  // the array holds the count
    content.unicodeText = ArrayUnits(lines);
    plat::RecordArray bytes(1);
    static_cast<void>(ExportPlainText(&units, &bytes));  // the array holds the count
    content.ansiText.resize(bytes.Count());
    if (bytes.Read(0, content.ansiText.data(), bytes.Count()) != bytes.Count()) throw CpErrorCode(code::kNoMemory);
    content.text = text;
}

}  // namespace

void CTransferOp::WriteTransferDocument(std::span<const CTransferRange> ranges, bool deletes, bool correction,
                                        int16_t editState, CTransferContent& content) {
    if (ranges.empty()) throw CpErrorCode(code::kNoMemory);
    const bool several = ranges.size() > 1;
    const auto copyRanges = [&](CTransferCopier& copier, CTextStore&) {
        for (size_t i = 0; i < ranges.size(); ++i) {
            const CTransferRange& range = ranges[i];
            copier.CopySpan(TextOf(range.textId), range.start, range.end, true);
            // Paragraphs end with a paragraph end; the pieces of several ranges are lines of their own.
            if (IsLineUnitOfWholeParagraphs(range.type) || (several && IsLineUnit(range.type))) {
                copier.EndTargetLine();
            }
            if (i + 1 < ranges.size()) copier.EndPlainTextLine();
        }
    };
    const auto describe = [&](const CTransferWalkNotes& notes, CPasteProperty& property) {
        property.rangeType = static_cast<uint16_t>(ranges.front().type);
        property.paraEnd = IsLineUnitOfWholeParagraphs(ranges.front().type) || notes.endsWithParaEnd ? 1
                           : notes.containsLineEnd                                          ? 2
                                                                                            : 0;
        if (IsLineUnit(ranges.front().type)) MeasureLineTables(*editRoot_, ranges, property);
    };
    WriteDocument(copyRanges, describe, {.deletes = deletes, .correction = correction, .notesOneByOne = several},
                  editState, content);
}

void CTransferOp::WriteDocument(const CopyMainText& copyMain, const DescribeCopy& describe, WriteOptions options,
                                int16_t editState, CTransferContent& content) {
    CDocTextStores& stores = *editRoot_->GetTextStores();
    ITextDocument* document = stores.GetTextDocument();
    CFontTable* fonts = document != nullptr ? document->GetFontTable() : nullptr;
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (fonts == nullptr || sheet == nullptr) throw CpErrorCode(code::kNoMemory);
    CVireonControl& control = editRoot_->GetControl();
    CJournalPause pause(control.GetUndoJournal());

    CTransferDocument transfer;
    Check(transfer.Create());
    CTemporaryText copy(stores);
    if (copy.Store() == nullptr) throw CpErrorCode(code::kNoMemory);
    CTextStore& target = *copy.Store();
    // Only the fonts that the copied text uses are written.
    fonts->ClearUsedMarks(0);
    // The frames anchored in the copied text travel with it: those the document holds, and where
    // the text is deleted those that may go with it.
    const CDocFrameTable* frameTable = editRoot_->GetLayoutManager().GetFrameTable();
    CTransferCopier::Options copying{.writing = true, .collecting = true, .deleting = options.deletes,
                                     .correctionMode = options.correction, .copyFrameAnchors = !options.summary,
                                     .summary = options.summary};
    copying.frameTravels = [this, frameTable, deletes = options.deletes](uint32_t frame) {
        const auto index = static_cast<int32_t>(frame);
        if (frameTable == nullptr || frameTable->GetFrame(index) == nullptr) return false;
        return !deletes || editRoot_->ControllerSite().CanDeleteFrame(index);
    };
    CTransferCopier copier(&target, fonts, std::move(copying));
    copyMain(copier, target);
    Check(transfer.WriteText(target, native_name::kDocumentText, native_name::kDocumentTextPositionTables));
    CCopiedLinks links(*document);
    links.Mark(target);

    // The footnote text goes through the same temporary text, emptied.
    const int32_t copied = target.GetCount() - 1;
    if (copied > 0 && target.DeleteChars(0, copied) != copied) throw CpErrorCode(code::kNoMemory);
    CTextStore* footnotes = nullptr;
    const CTransferWalkNotes& notes = copier.Notes();
    if (!notes.footnoteIds.empty() && stores.FindStore(CDocTextStores::kFootnoteStoreId, footnotes) &&
        CopyFootnotes(*footnotes, notes.footnoteIds, options.notesOneByOne, target, fonts)) {
        Check(transfer.WriteText(target, native_name::kFootnote, native_name::kFootnotePositionTables));
        links.Mark(target);
    }
    links.Write(transfer.Storage());

    CPasteProperty& property = content.property;
    property = CPasteProperty{};
    describe(notes, property);
    content.frames = notes.frameIndexes;
    if (!content.frames.empty()) {
        CDocFrameTable* table = editRoot_->GetLayoutManager().GetFrameTable();
        WriteTransferFrames(*table, content.frames, transfer.Storage());  // it holds them: they travel
        NoteFrameTypes(*table, content.frames, property);
    }
    CompleteDocument(transfer, editState, content);
    MakeTextForms(copier.PlainText(), content);
}

void CTransferOp::CompleteDocument(CTransferDocument& transfer, int16_t editState, CTransferContent& content) const {
    ITextDocument* document = editRoot_->GetTextStores()->GetTextDocument();
    CFontTable* fonts = document != nullptr ? document->GetFontTable() : nullptr;
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (fonts == nullptr || sheet == nullptr) throw CpErrorCode(code::kNoMemory);
    // Every style travels (the attribute blocks of the copied text may name any of them), with
    // the page-number area's text; only a failed write fails the copy, a "Header" that cannot
    // be made (-1) does not.
    sheet->MarkAllStylesUsed();
    if (sheet->WriteTransferStyles(transfer.Storage(), style_stream_format::kCurrentFormat,
                                   CLayoutStyleSheet::kTransferStylesAndHeader, kNoPageStyle) == 0 ||
        fonts->Save(transfer.Storage()) != 1) {
        throw CpErrorCode(code::kWriteFailed);
    }

    CPasteProperty& property = content.property;
    const ControlInstanceKey source = GetInstanceKey(editRoot_->GetControl());
    property.sourceSerial = source.serial;
    property.sourceProcess = source.process;
    property.editState = editState;
    const std::vector<uint8_t> propertyBytes = EncodePasteProperty(property);
    if (propertyBytes.empty()) throw CpErrorCode(code::kBadStructure);
    Check(transfer.WriteStream(paste_property::kStreamName, propertyBytes));
    Check(transfer.Commit());
    Check(transfer.SaveImage(content.document));
}

}  // namespace vlk
