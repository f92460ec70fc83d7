#pragma once
// The merge of a transfer document into the target document: its text and footnote text read
// into temporary texts, its fonts and text styles added to the target's tables, and, for every
// copy that goes in, the text's records renumbered to the target's fonts and styles and the
// footnotes it references given fresh ids, their texts put into the target's footnote text, and
// the linked fields given links of the target's tables.
// Every step throws CpErrorCode; the caller runs it inside an undo step and takes it back on a
// failure.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "control/clipboard/transfer_links.h"
#include "control/textstore/text_attr_record.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocFrameTable;
class CEditPublic;
struct CFrameTextFormat;
class CIdRemapTable;
class CIndexMap;
class CTemporaryText;
class CTextStore;

// Opens a stream of the transfer document for reading: false when it is not there; a stream that
// is there but does not open throws CpErrorCode(-2).
bool OpenTransferStream(plat::IStorage* document, const char* name, plat::ComPtr<plat::IStream>& out);

// Units with their records, ready to go in.
struct CTransferUnits {
    std::u16string units;
    std::vector<CTextAttrRecord> records;
};

class CTransferMerger {
public:
    CTransferMerger(CEditPublic& root, plat::IStorage* document);
    ~CTransferMerger();
    CTransferMerger(const CTransferMerger&) = delete;
    CTransferMerger& operator=(const CTransferMerger&) = delete;

    // Reads "DocumentText" and, when present, "Footnote" and the links of its fields: 1, -2
    // (absent text, unreadable streams), -98 (no text), -7.
    [[nodiscard]] int32_t LoadTexts();
    // The units of the text, its end mark left out (after LoadTexts).
    size_t TextUnits() const;
    // The text cut into runs of the given lengths, one after another, must come out whole: the
    // lengths add up to the text's units and no run ends inside an in-text item. Throws
    // CpErrorCode(-2) when they do not.
    void CheckRuns(std::span<const uint16_t> lengths) const;
    // Adds the document's fonts, text styles, page styles and the files its fields name to the
    // target's tables and gives the attribute blocks of the read texts the target's font and
    // style ids: 1, -2 (a bad "Font" or file list, a damaged item), -7, or the style merges'
    // codes.
    [[nodiscard]] int32_t MergeTables();
    // Once every copy is made: the pasted files that the copies' fields name are kept (a merger
    // destroyed without it takes them out again).
    void Commit();
    // Where the copies go: back into the control they came from or not, into which text, and
    // where in it.
    void SetPastePlace(bool intoSource, uint16_t textId, int32_t at);
    // One copy of the text, its records renumbered; the referenced footnotes get new links and
    // their texts are put into the target's footnote text; its linked fields get links of their
    // own in the target's tables.
    CTransferUnits MakeCopy();
    // Gives every frame anchor of the text the frame its stored value names in `pasted` (source
    // index to new index; bit 31 of the value kept); with anchorsOnly the text must hold nothing
    // but anchors (a frame list). Throws CpErrorCode(-2) for a damaged anchor, one whose frame
    // did not come with the document, or other content where only anchors may stand; returns
    // the number of anchors.
    int32_t RemapFrameAnchors(const CIndexMap& pasted, bool anchorsOnly);
    // The frames the text's anchors name as the document stored them (bit 31 cleared), in text
    // order; empty before RemapFrameAnchors.
    std::vector<int32_t> AnchoredSources() const;
    // The texts of the pasted layout box chains (each held by its head, among the frames of
    // `table` still flagged as inserted) lose their frame anchors, since the frames anchored in
    // a box do not travel with it, and their records get the target's font and style ids.
    // Throws CpErrorCode(-2) for a damaged item in such a text.
    void AdoptPastedBoxTexts(CDocFrameTable& table);
    // Whether a copy brought footnotes (the whole view then shows other numbers).
    bool MergedFootnotes() const { return mergedFootnotes_; }

private:
    // The target's id of a text style of the document (0xFFFF, no style, stays).
    uint16_t MapStyle(uint16_t id) const;
    void Renumber(std::vector<CTextAttrRecord>& records) const;
    // The records' ids and the attribute blocks' fonts and styles of a pasted text (throws -2
    // for a damaged item).
    void RenumberStore(CTextStore& text) const;
    // The four font ids and the text styles of the text's attribute blocks given the target's
    // ids; false for a damaged item.
    [[nodiscard]] bool RenumberBlocks(CTextStore& text) const;
    // The box's four font ids (negative ones name no font); null: no box.
    void RenumberBoxFonts(CFrameTextFormat* box) const;
    // Lists the text's frame anchors (where each one's value stands, and the value as stored).
    void ReadFrameAnchors(bool anchorsOnly);
    CTransferUnits Units(CTextStore& store, int32_t start, int32_t end) const;
    // The footnote ids the target's footnote text holds before the paste.
    const std::unordered_set<uint16_t>& TargetFootnoteIds();
    void AdoptFootnotes(CTransferUnits& copy);
    // The footnote texts of a copy go in the footnote text before the text of the first
    // footnote whose mark follows the paste place (at the end when none does).
    void InsertFootnoteTexts(const std::vector<CTransferUnits>& entries);
    // Where they go: -1 for the end.
    int32_t FootnoteTextPlace(CTextStore& notes);

    CEditPublic& root_;
    plat::IStorage* document_;
    std::unique_ptr<CTemporaryText> text_;
    std::unique_ptr<CTemporaryText> footnotes_;
    std::vector<std::pair<int32_t, uint32_t>> frameAnchors_;
    bool frameAnchorsRead_ = false;
    std::unique_ptr<CIdRemapTable> fontRemap_;
    std::unique_ptr<CIdRemapTable> styleRemap_;
    CPastedLinks links_;
    uint16_t pasteTextId_ = 0;
    int32_t pasteAt_ = 0;
    // The footnote whose mark is the first after the paste place (0xFFFF none).
    uint16_t nextFootnote_ = 0xFFFF;
    bool nextFootnoteKnown_ = false;
    std::unordered_set<uint16_t> targetFootnoteIds_;
    bool targetFootnoteIdsKnown_ = false;
    bool mergedFootnotes_ = false;
};

}  // namespace vlk
