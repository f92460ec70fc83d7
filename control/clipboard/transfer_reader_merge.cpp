/*
 * Brings the text, footnotes, fonts, styles and linked files of a transfer document into the
 * target document. LoadTexts reads the streams into temporary texts, MergeTables builds the font
 * and style maps and rewrites the attribute blocks inside those texts, and each MakeCopy then
 * takes units and records out of them, the records passing through the maps. The calls therefore
 * have to come in that order, with the paste place set before the first copy and Commit after the
 * last. Failures in the helpers travel as CpErrorCode, while LoadTexts and MergeTables also answer
 * codes directly.
 */
#include "control/clipboard/transfer_reader_merge.h"

#include <algorithm>
#include <span>
#include <utility>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/fileio/native_file_catalogue.h"
#include "control/fileio/storage_calls.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "control/styles/frame_text_format.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "control/textstore/attr_block_ids.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/storage/storage_result.h"

namespace vlk {

namespace {

namespace code = transfer_code;
namespace item = transfer_item;

constexpr uint16_t kNoId = 0xFFFF;

// A temporary text holding a text stream of the document; null when the stream is absent.
std::unique_ptr<CTemporaryText> LoadText(CDocTextStores& stores, plat::IStorage* document, const char* name) {
    plat::ComPtr<plat::IStream> stream;
    if (!OpenTransferStream(document, name, stream)) return nullptr;
    auto text = std::make_unique<CTemporaryText>(stores);
    if (text->Store() == nullptr) throw CpErrorCode(code::kNoMemory);
    CSegmentStream segments;
    // LoadSegment is tried only on a stream that attached, and Detach runs in either case before
    // the failure is thrown.
    const bool loaded = segments.Attach(stream.Get(), true, 0) && text->Store()->LoadSegment(segments, 0);
    static_cast<void>(segments.Detach(false));  // read only: nothing to commit
    // Even an empty text holds its end mark, so a count of 0 means damaged data, not an empty
    // text.
    if (!loaded || text->Store()->GetCount() < 1) throw CpErrorCode(code::kBadData);
    return text;
}

// The position of the footnote text's closing anchor (a footnote field without footnote id), -1
// when there is none.
int32_t ClosingAnchor(CTextStore& notes) {
    CFieldItem anchor(&notes);
    // The search resumes one unit past the anchor just tested and ends when no further footnote
    // field is found.
    for (int32_t pos = 0; anchor.FindNextOfKind(pos, -1, CDocTextStores::kFootnoteFieldKind, 1) != 0;
         pos = anchor.Position() + 1) {
        char16_t id = 0;
        // The length is tested first, so a field without data is passed over instead of being
        // read.
        if (anchor.DataLength() >= 1 && anchor.ReadData(0, 1, &id, nullptr) == 1 && id == CTextStore::kEndOfText) {
            return anchor.Position();
        }
    }
    return -1;
}

// The target's footnote text, made when the document has none yet.
CTextStore& FootnoteText(CEditPublic& root) {
    CTextStore* notes = nullptr;
    if (!root.GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notes) || notes == nullptr) {
        throw CpErrorCode(code::kCannotPaste);
    }
    return *notes;
}

// Units and records are parallel, one record for each unit, so both have to grow together.
void Append(CTransferUnits& to, const CTransferUnits& from) {
    to.units += from.units;
    to.records.insert(to.records.end(), from.records.begin(), from.records.end());
}

}  // namespace

bool OpenTransferStream(plat::IStorage* document, const char* name, plat::ComPtr<plat::IStream>& out) {
    const plat::HRESULT opened =
        OpenStorageStream(document, name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, out.Out());
    // Just the missing stream is a normal answer. Any other failure throws, so a damaged optional
    // stream is not mistaken for an absent one.
    if (opened == plat::STG_E_FILENOTFOUND) return false;
    if (plat::Failed(opened)) throw CpErrorCode(transfer_code::kBadData);
    return true;
}

// The storage is kept as a plain pointer with no reference taken, so it has to stay alive until
// MergeTables has read from it.
CTransferMerger::CTransferMerger(CEditPublic& root, plat::IStorage* document) : root_(root), document_(document) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
CTransferMerger::~CTransferMerger() = default;

int32_t CTransferMerger::LoadTexts() {
    CDocTextStores* stores = root_.GetTextStores();
    if (stores == nullptr) return code::kNoMemory;
    text_ = LoadText(*stores, document_, native_name::kDocumentText);
    if (text_ == nullptr) return code::kBadData;
    // The count includes the end mark: a count of 1 is a text with nothing to paste.
    if (text_->Store()->GetCount() < 2) return code::kEmptyRange;
    footnotes_ = LoadText(*stores, document_, native_name::kFootnote);
    // Without a footnote stream the second store is passed as null.
    links_.Load(document_, {text_->Store(), footnotes_ != nullptr ? footnotes_->Store() : nullptr});
    return code::kOk;
}

void CTransferMerger::SetPastePlace(bool intoSource, uint16_t textId, int32_t at) {
    links_.SetPlace(intoSource, textId);
    pasteTextId_ = textId;
    pasteAt_ = at;
}

size_t CTransferMerger::TextUnits() const { return static_cast<size_t>(text_->Store()->GetCount() - 1); }

void CTransferMerger::CheckRuns(std::span<const uint16_t> lengths) const {
    CTextStore& text = *text_->Store();
    // The sum is kept in 64 bits, and each end is compared with the text's length before it is
    // narrowed to a 32-bit position.
    const auto units = static_cast<int64_t>(TextUnits());
    int64_t start = 0;
    try {
        for (const uint16_t length : lengths) {
            // With 10 units, the lengths 4 and 6 give the spans 0 to 4 and 4 to 10 and pass.
            // Lengths 4 and 7 fail here, before the walk could leave the text, and 4 and 5 stop at
            // 9 and fail the test after the loop.
            if (start + length > units) throw CpErrorCode(code::kBadData);
            // The walk refuses a span that cuts an item.
            CTransferCopier walk(nullptr, nullptr, {.writing = false, .collecting = false});
            walk.CopySpan(text, static_cast<int32_t>(start), static_cast<int32_t>(start + length), true);
            start += length;
        }
    } catch (const CpErrorCode&) {
        // Whatever code the walk threw, the caller sees the one code for bad data.
        throw CpErrorCode(code::kBadData);
    }
    if (start != units) throw CpErrorCode(code::kBadData);
}

int32_t CTransferMerger::MergeTables() {
    ITextDocument* document = root_.GetTextStores()->GetTextDocument();
    CFontTable* fonts = document != nullptr ? document->GetFontTable() : nullptr;
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    // Tested before the first merge, so a target lacking either table is refused with nothing
    // added to it.
    if (fonts == nullptr || sheet == nullptr) return code::kNoMemory;
    // In the order the ids depend on: fonts (a failure is -2), text styles, page styles. A
    // style of a name the target has with another record refuses the paste (-129).
    fontRemap_ = std::make_unique<CIdRemapTable>();
    if (fonts->MergeFrom(document_, *fontRemap_) != 1) return code::kBadData;
    const int32_t textStyles = sheet->ReadTransferTextStyles(document_, styleRemap_, *fontRemap_,
                                                             style_stream_format::kCurrentFormat, false);
    if (textStyles != code::kOk) return textStyles;
    // The pasted text names no page style by id, so their map is not kept.
    std::unique_ptr<CIdRemapTable> pageStyleRemap;
    const int32_t pageStyles =
        sheet->ReadTransferPageStyles(document_, pageStyleRemap, *fontRemap_, style_stream_format::kCurrentFormat);
    if (pageStyles != code::kOk) return pageStyles;
    // The attribute blocks of the texts name fonts and styles too; every copy is made from these
    // texts.
    for (CTemporaryText* text : {text_.get(), footnotes_.get()}) {
        // The blocks are rewritten in place, so this may happen only once for a read text: a
        // second pass would map ids that are already the target's. The records are left alone
        // here, since Units renumbers them on the way out.
        if (text != nullptr && !RenumberBlocks(*text->Store())) return code::kBadData;
    }
    // Then the files the fields name.
    return TransferCodeOf([&] {
        links_.MergeFiles(*document, document_);
        return code::kOk;
    });
}

bool CTransferMerger::RenumberBlocks(CTextStore& text) const {
    const auto style = [this](std::span<char16_t> id) { id[0] = MapStyle(id[0]); };
    // Fonts arrive as four ids at a time, while a style value is a single unit, so one lambda
    // serves both style keys.
    const CBlockValues entries[] = {
        BlockFontValues([this](std::span<int16_t, 4> ids) { RemapFontIds(ids, *fontRemap_); }),
        {kBlockStyleKey, 0, 1, style},
        {kBlockStyleReferenceKey, 1, 1, style},
    };
    return VisitBlockValues(text, entries);
}

void CTransferMerger::Commit() { links_.FinishFiles(true); }

uint16_t CTransferMerger::MapStyle(uint16_t id) const {
    if (id == kNoId) return kNoId;
    // With no style map the id cannot be translated. The style is dropped, because the same number
    // could name an unrelated style in the target.
    return styleRemap_ != nullptr ? styleRemap_->MapKeepTemp(id) : kNoId;
}

void CTransferMerger::Renumber(std::vector<CTextAttrRecord>& records) const {
    for (CTextAttrRecord& record : records) {
        // The font map is used without a test, so MergeTables must have created it before any
        // record is renumbered.
        if (record.Font != kNoId) record.Font = fontRemap_->MapKeepTemp(record.Font);
        record.StyleFormatId = MapStyle(record.StyleFormatId);
    }
}

void CTransferMerger::RenumberStore(CTextStore& text) const {
    if (!RenumberBlocks(text)) throw CpErrorCode(code::kBadData);
    constexpr int32_t kChunk = 256;
    std::vector<CTextAttrRecord> records;
    // The end mark's record is left out, and the last chunk is cut to what remains: a count of 601
    // gives 600 records, handled as 256, 256 and 88.
    for (int32_t pos = 0; pos < text.GetCount() - 1; pos += kChunk) {
        const int32_t n = std::min(kChunk, text.GetCount() - 1 - pos);
        records.resize(static_cast<size_t>(n));
        if (text.GetCharAttrs(pos, n, records.data()) != n) throw CpErrorCode(code::kBadData);
        Renumber(records);
        if (text.SetCharAttrs(pos, n, records.data()) != n) throw CpErrorCode(code::kNoMemory);
    }
}

void CTransferMerger::RenumberBoxFonts(CFrameTextFormat* box) const {
    if (box == nullptr) return;
    for (int16_t& font : box->Format.FontIds) {
        // The sign is tested before the cast, since -1 would turn into 0xFFFF and be looked up as
        // a font.
        if (font >= 0) font = static_cast<int16_t>(fontRemap_->MapKeepTemp(static_cast<uint16_t>(font)));
    }
}

// Takes the units from start up to, but not including, end. The records come out with the target's
// ids, but the units still carry the document's own footnote ids and links, which MakeCopy's steps
// replace afterwards.
CTransferUnits CTransferMerger::Units(CTextStore& store, int32_t start, int32_t end) const {
    CTransferUnits out;
    const int32_t n = end - start;
    out.units.resize(static_cast<size_t>(n));
    out.records.resize(static_cast<size_t>(n));
    if (n > 0 && store.GetCharsAndAttrs(start, n, out.units.data(), out.records.data()) != n) {
        throw CpErrorCode(code::kBadData);
    }
    Renumber(out.records);
    return out;
}

const std::unordered_set<uint16_t>& CTransferMerger::TargetFootnoteIds() {
    // AdoptFootnotes asks for this set before it inserts anything, and it is gathered only once,
    // so it keeps showing the state before the paste through all copies.
    if (!targetFootnoteIdsKnown_) {
        for (const auto& entry : FindFootnoteEntries(FootnoteText(root_))) targetFootnoteIds_.insert(entry.first);
        targetFootnoteIdsKnown_ = true;
    }
    return targetFootnoteIds_;
}

CTransferUnits CTransferMerger::MakeCopy() {
    CTextStore& text = *text_->Store();
    // Footnote ids are patched in this copy and not in the temporary text, so the next copy starts
    // again from the document's own ids.
    CTransferUnits copy = Units(text, 0, text.GetCount() - 1);
    ITextDocument* document = root_.GetTextStores()->GetTextDocument();
    if (document == nullptr) throw CpErrorCode(code::kNoMemory);
    links_.BeginCopy(*document);
    try {
        if (footnotes_ != nullptr) AdoptFootnotes(copy);
        // The footnote texts are already in the target by now, so a failure here depends on the
        // caller's undo step to take them out.
        links_.Adopt(text, 0, copy.units, false);
    } catch (...) {
        links_.EndCopy();
        throw;
    }
    links_.EndCopy();
    return copy;
}

void CTransferMerger::AdoptFootnotes(CTransferUnits& copy) {
    const std::vector<CFieldLinkId> references = FindFieldLinkIds(*text_->Store(), item::field_kind::kFootnoteReference);
    // Every footnote whose text travelled gets a new link, once per copy.
    const CFootnoteEntries entries = FindFootnoteEntries(*footnotes_->Store());
    std::unordered_map<uint16_t, uint16_t> fresh;
    std::vector<CTransferUnits> texts;
    for (const CFieldLinkId& reference : references) {
        const auto entry = entries.find(reference.id);
        // Take references 3, 5, 3 where only 3 has a text. This pass skips 5 and the second 3, so
        // one text is taken; if it gets id 12, the pass below writes 12 at both places of 3 and
        // leaves 5 as it was.
        if (entry == entries.end() || fresh.contains(reference.id)) continue;
        CTransferUnits note = Units(*footnotes_->Store(), entry->second.first, entry->second.second);
        // The new id is written at this index below, so a shorter entry has to be refused first.
        if (note.units.size() <= static_cast<size_t>(item::kFieldDataUnit)) throw CpErrorCode(code::kBadData);
        links_.Adopt(*footnotes_->Store(), entry->second.first, note.units, true);
        const uint16_t id = links_.AdoptFootnote(reference.id, TargetFootnoteIds());
        note.units[item::kFieldDataUnit] = static_cast<char16_t>(id);
        fresh.emplace(reference.id, id);
        texts.push_back(std::move(note));
    }
    for (const CFieldLinkId& reference : references) {
        if (const auto id = fresh.find(reference.id); id != fresh.end()) {
            // A position in the text serves as an index into the copy because the copy was taken
            // from position 0.
            copy.units[static_cast<size_t>(reference.at)] = static_cast<char16_t>(id->second);
        }
    }
    if (!texts.empty()) InsertFootnoteTexts(texts);
}

int32_t CTransferMerger::FootnoteTextPlace(CTextStore& notes) {
    // Read again on every call, because earlier copies move the entries. If the next footnote's
    // entry starts at 40 and the first copy puts 15 units there, it starts at 55 for the second
    // copy, whose texts so follow those of the first.
    const CFootnoteEntries entries = FindFootnoteEntries(notes);
    if (!nextFootnoteKnown_) {
        // Found once: the body does not change while the copies are made.
        nextFootnoteKnown_ = true;
        CTextStore* body = nullptr;
        // The order is derived from the marks in the body, so a paste into another text has no
        // next footnote and goes to the end.
        if (pasteTextId_ != CDocTextStores::kBodyStoreId ||
            !root_.GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body) || body == nullptr) {
            return -1;
        }
        CFieldItem mark(body);
        // The step is at least one unit, so the search moves on even past an item that reports no
        // length.
        for (int32_t pos = pasteAt_; mark.FindNextOfKind(pos, -1, item::field_kind::kFootnoteReference, 1) != 0;
             pos = mark.Position() + std::max(mark.ItemLength(), 1)) {
            char16_t id = 0;
            // A mark whose id has no entry gives no position, so the search goes on to the next
            // one.
            if (mark.DataLength() >= 1 && mark.ReadData(0, 1, &id, nullptr) == 1 && entries.contains(id)) {
                nextFootnote_ = id;
                break;
            }
        }
    }
    const auto entry = entries.find(nextFootnote_);
    return entry != entries.end() ? entry->second.first : -1;
}

void CTransferMerger::InsertFootnoteTexts(const std::vector<CTransferUnits>& entries) {
    CTextStore& notes = FootnoteText(root_);
    CTransferUnits inserted;
    for (const CTransferUnits& entry : entries) Append(inserted, entry);
    int32_t at = FootnoteTextPlace(notes);
    // Without a following footnote the texts go before the closing anchor, which has to stay
    // behind all entries.
    if (at < 0) at = ClosingAnchor(notes);
    if (at < 0) {
        // A footnote text without entries yet takes the closing anchor that travelled.
        CTextStore& source = *footnotes_->Store();
        const int32_t closing = ClosingAnchor(source);
        if (closing < 0) throw CpErrorCode(code::kBadData);
        Append(inserted, Units(source, closing, source.GetCount() - 1));
        // This is the place just before the end mark, and the anchor appended above ends up last.
        at = notes.GetCount() - 1;
    }
    const auto n = static_cast<int32_t>(inserted.units.size());
    CEditParaCursor cursor(root_.GetLayoutState());
    if (cursor.SelectText(CDocTextStores::kFootnoteStoreId) != 0) {
        // The line is looked up before the insertion, so that the relayout can start where the
        // text changed.
        const int32_t line = cursor.SeekCharIndex(at);
        if (line < 0 || cursor.InsertNoRelayout(at, inserted.units, inserted.records) != n ||
            cursor.RelayoutParas(line, -1) == 0) {
            // A shorter insertion counts as a failure just like a failed relayout, since part of a
            // footnote must not be accepted.
            throw CpErrorCode(code::kNoMemory);
        }
    } else if (notes.InsertCharsWithAttrs(at, n, inserted.units.data(), inserted.records.data()) != n) {
        throw CpErrorCode(code::kNoMemory);
    }
    mergedFootnotes_ = true;
}

}  // namespace vlk
