#pragma once
// The document's footnotes: one 52-byte link record per footnote in a link table (kind 2),
// chained in the order of the reference marks (kind-14 fields of the body) with a second chain
// through the numbered ones; their numbers (restarting on each page or running through the
// document), the result texts of the reference mark and of the number at the head of the
// footnote's text (kind 15), the stream "FootnoteLink", and the footnote settings (formats and
// style names, record 0x2002 of the edit style stream; footnote_settings.cpp).
//
// The manager is made on first request by the document model and bound to the control with
// Init. Link ids are slot numbers (16 bits; -1 none). Results are 1 on success and 0 on
// failure unless stated; a failed operation leaves the records as they were.
//
// Numbers are computed in one pass over the chain (RenumberChain), never by a recursion over
// the footnotes before and after one. Bound to the document's link-table journal (BindUndo),
// the records and the chain's ends and count are journaled with every change.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "control/links/control_bound_table.h"
#include "control/links/footnote_format.h"
#include "control/links/footnote_link.h"
#include "control/links/link_chain_journal.h"
#include "control/links/link_result_text.h"
#include "platform/storage/storage.h"

namespace vlk {

class CLayoutStyleSheet;
class CLinkTable;
class CLinkTableJournal;
class CTextFieldAccess;

class CFootnoteManager : public CControlBoundTable, public ILinkChainOwner {
public:
    static constexpr uint16_t kMarkKind = 14;  // the reference mark in the text
    static constexpr uint16_t kAreaKind = 15;  // the number at the head of the footnote's text
    static constexpr char kStreamName[] = "FootnoteLink";
    static constexpr uint16_t kSettingsTag = 0x2002;
    // LoadDefaults' mode before a document of the native format is read: no registry.
    static constexpr int32_t kLoadingDocumentMode = 3;
    // The limit of footnote numbers.
    static constexpr int16_t kNumberLimit = 999;

    CFootnoteManager();
    ~CFootnoteManager();

    // Binds the control, makes the link table and loads the default settings (mode 0); 0 when
    // the table cannot be made.
    [[nodiscard]] int32_t Init(CVireonControl* control);

    // ---- undo ----
    // Journals the chain state and the link records into the document's link-table journal
    // (null: nothing is journaled).
    void BindUndo(CLinkTableJournal* journal);
    LinkChainState CurrentChainState(uint32_t code) const override;
    [[nodiscard]] bool RestoreChainState(uint32_t code, const LinkChainState& state) override;
    // The settings snapshot: both formats and both style names.
    [[nodiscard]] bool ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) override;

    // ---- links ----
    // A new slot; -1 on failure.
    int16_t AllocLinkId();
    // Gives back a slot that AllocLinkId gave and no record was written into.
    void FreeLinkId(int16_t id);
    // Writes a new, unchained record into the slot: numbered when the current format holds a
    // placeholder; counted. 0 when the slot cannot be written.
    [[nodiscard]] int32_t CreateLink(int16_t id, uint8_t fixed, int16_t fixedNumber, int16_t pageGroup);
    [[nodiscard]] int32_t ReadLink(int16_t id, FootnoteLink& link) const;
    [[nodiscard]] int32_t WriteLink(int16_t id, const FootnoteLink& link);
    int16_t GetNext(int16_t id) const;
    int16_t GetFirst() const { return first_; }
    int16_t GetLast() const { return last_; }
    int16_t GetCount() const { return count_; }

    // The result text of the field of kind 14 or 15 at fieldPos: a mark on `page` numbers the
    // footnote on that page (a negative page, and the number in the footnote text, keep the
    // page the footnote is numbered on). Its length, 0 when nothing is to change.
    [[nodiscard]] int32_t UpdateResult(int16_t id, int32_t fieldPos, int32_t page, uint16_t kind,
                                       const LinkResultFormat& format, CTextFieldAccess& fields,
                                       FieldResultBuffer& buffer);
    // The footnote's field went: unchained and freed; its next numbered one is renumbered.
    [[nodiscard]] int32_t DeleteLink(int16_t id);
    // Chains an unchained record (or, forced, a moved one) between the reference marks before
    // and after its own at position.
    [[nodiscard]] int32_t Relink(int16_t id, int32_t position, uint16_t kind, CTextFieldAccess& fields, bool force);
    // Takes the record out of both chains (its neighbours are left as they are), before a
    // forced Relink.
    [[nodiscard]] int32_t UnlinkForMove(int16_t id);
    // The footnote's number, renumbering the chain first when it is not valid; -1 when the
    // record cannot be read.
    int16_t ComputeNumber(int16_t id);
    // Every numbered footnote whose mark lies at or after position loses its number and both
    // results become dirty.
    void InvalidateFrom(int32_t position);
    [[nodiscard]] int32_t SetBodyPosition(int16_t id, int32_t position);
    [[nodiscard]] int32_t SetAreaPosition(int16_t id, int32_t position);
    // Empties the chain and the table.
    void Reset();

    // ---- numbers by page (footnote_page_numbers.cpp) ----
    // What the pagination reports of a reference it placed: the page it stands on and the
    // text position of its mark. A changed page makes the footnote's number invalid and leaves
    // the chain to be numbered again once the pass ends. 0 when the record cannot be read.
    [[nodiscard]] int32_t NoteReferencePage(int16_t id, int32_t page, int32_t position);
    // A footnote whose result must be drawn again, with the positions of its two fields (-1
    // unknown) and the page it is numbered on.
    struct Redraw {
        int16_t id = -1;
        int32_t markPosition = -1;
        int32_t areaPosition = -1;
        int32_t page = 0;
    };
    // After a pass of the pagination in which a reference changed page: the footnotes numbered
    // again from the first that changed page to the end of the run the changes reach, and those
    // of them whose results are out of date, in text order. Empty when no page changed.
    std::vector<Redraw> RenumberAfterPagination();

    // ---- persistence ----
    // "FootnoteLink": removed when there is no footnote (1); else written from first to last:
    // 1, -1 when the stream cannot be made, -3 when writing fails.
    [[nodiscard]] int32_t SaveLinks(plat::IStorage* storage);
    // Reads the stream's records into their slots: 1, -21 for version words other than 1, 1,
    // -2 for short or inconsistent data (nothing is then kept of it).
    [[nodiscard]] int32_t LoadLinks(plat::IStream* stream);
    // The same over bytes in memory.
    [[nodiscard]] int32_t LoadLinkBytes(std::span<const uint8_t> bytes);
    // Replaces the links by the records given, chained in their order under their ids (all
    // distinct), the numbered ones in a second chain: 1, or -2 when one cannot be stored (the
    // table is then empty).
    [[nodiscard]] int32_t AdoptLinkChain(std::vector<FootnoteLink>& loaded);
    // ---- copy and paste (footnote_link_transfer.cpp) ----
    // Forgets the links marked for a copy.
    void ResetMarks() { marked_.clear(); }
    // Marks the link of a copied reference mark.
    void MarkLink(int16_t id);
    // "FootnoteLink" of the marked links (in chain order) into a transfer storage; the marks are
    // cleared. 1 (nothing written when nothing is marked), -1, -3, -7.
    [[nodiscard]] int32_t SaveMarkedLinks(plat::IStorage* storage);
    // The records of a pasted "FootnoteLink", in the order written: 1, -21, -2, -7 (`out` empty
    // on failure).
    [[nodiscard]] static int32_t ReadPastedLinks(std::span<const uint8_t> bytes, std::vector<FootnoteLink>& out);
    // The link of a pasted footnote in the new slot `id` (AllocLinkId): the pasted record's
    // numbered and fixed flags and fixed number, not chained (its mark's first update chains
    // it), counted. 1, or 0 when the slot cannot be written.
    [[nodiscard]] int32_t AdoptPastedLink(int16_t id, const FootnoteLink& pasted);

    // Clears the flag that a load sets.
    void EndLoad() { loaded_ = false; }
    bool IsLoaded() const { return loaded_; }

    // ---- settings (footnote_settings.cpp) ----
    // The built-in or registry defaults: 1, 0 when a built-in resource is missing. Mode 3 skips
    // the registry.
    [[nodiscard]] int32_t LoadDefaults(int32_t mode);
    std::u16string GetFormatString() const;
    // Parses into the current format, and into the numbered one too when it holds a
    // placeholder; marks the document modified. 1.
    [[nodiscard]] int32_t SetFormatString(std::u16string_view text);
    // The reference-mark style name (inFootnote false) or the footnote-area one; a default
    // name makes sure its style exists.
    std::u16string GetStyleSheetName(bool inFootnote);
    [[nodiscard]] int32_t SetStyleSheetName(std::u16string_view name, bool inFootnote);
    // The text-layout style id of the reference-mark name (kind 14) or the footnote-text name
    // (other kinds); 0xFFFF when the name is empty or names no style.
    uint16_t GetStyleId(uint16_t kind) const;
    [[nodiscard]] int32_t RenameStyle(std::u16string_view oldName, std::u16string_view newName);
    void CopyNumberedToCurrent();
    const FootnoteFormat& NumberedFormat() const { return numbered_; }
    const FootnoteFormat& CurrentFormat() const { return current_; }
    // 1 when the settings differ from the built-in defaults (or the document has footnotes).
    [[nodiscard]] int32_t DiffersFromDefaults(bool checkStyle) const;
    // Record 0x2002's body (the items and the end item) appended to out; nothing when the
    // settings need no record. 1.
    [[nodiscard]] int32_t SaveSettings(std::vector<uint8_t>& out) const;
    // Reads record 0x2002's body: 1, or -2 when it is malformed and the defaults did not load
    // either (a malformed record falls back to the defaults).
    [[nodiscard]] int32_t LoadSettings(std::span<const uint8_t> body, int32_t mode);

private:
    CLayoutStyleSheet* StyleSheet() const;
    // The numbering mode of the document page layout.
    int16_t ReadNumberingMode() const;
    // Numbers every footnote in chain order; the ones whose number changed get both dirty flags.
    void RenumberChain();
    // What numbering a footnote needs of the ones before it.
    struct NumberingRun {
        bool haveNumbered = false;
        int16_t lastNumber = 0;  // of the last numbered footnote
        int16_t lastGroup = 0;   // its page group
        int16_t previous = 0;    // the number of the footnote before
    };
    // Gives the record its number after the run and takes it into the run; a changed number
    // gets both dirty flags. `changed`: the number changed or was not valid. False when the
    // record cannot be written.
    [[nodiscard]] bool NumberInRun(int16_t id, FootnoteLink& link, NumberingRun& run, bool& changed);
    // The run as it stands before the footnote: false when a number it needs is not valid.
    bool RunBefore(const FootnoteLink& link, NumberingRun& run) const;
    // The link of the nearest kind-14 field before position, and of the one after the field at
    // position; -1 when none.
    void FindNeighbourMarks(CTextFieldAccess& fields, int32_t position, int16_t& before, int16_t& after);
    // Repairs the numbered chain around a numbered record.
    void RelinkNumbered(int16_t id, FootnoteLink& link);
    void RenderResult(const FootnoteLink& link, CLinkResultText& text) const;
    // Applies the built-in defaults; false when a resource is missing.
    [[nodiscard]] bool ApplyBuiltInDefaults(bool checkStyles);
    void EnsureFootnoteStyles();
    // Writes "FootnoteLink" of the whole chain, or of its marked links only.
    [[nodiscard]] int32_t WriteChain(plat::IStorage* storage, bool markedOnly);
    void MarkModified();
    // Journals the settings as they are before a change.
    void JournalSettings();

    static constexpr uint32_t kChainCode = undo_code::kFootnoteChainState;
    static constexpr uint32_t kSettingsCode = undo_code::kFootnoteSettingsSnapshot;

    std::unique_ptr<CLinkTable> links_;
    CLinkChainJournal chainJournal_;
    int16_t first_ = -1;
    int16_t last_ = -1;
    int16_t count_ = 0;
    int16_t numberingMode_ = 0;
    bool loaded_ = false;
    std::unordered_set<int16_t> marked_;  // links marked for a copy
    // The footnotes whose reference changed page since the last renumbering, and the furthest
    // mark position the pagination reported meanwhile.
    std::vector<int16_t> pageChanged_;
    int32_t reportedEnd_ = -1;

    FootnoteFormat numbered_;
    FootnoteFormat current_;
    std::u16string styleName_;          // the reference mark's style
    std::u16string styleNameInFootnote_;  // the footnote-area number's style
};

}  // namespace vlk
