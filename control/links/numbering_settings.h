#pragma once
// The document's numbering: one 42-byte link record per numbering field (kind 10) and one
// 38-byte record per numbering reference field (kind 11) in two link tables (kinds 1 and 0),
// each chained in text order; the numbers computed level by level, the result texts rendered
// through the numbering formats (numbering_format.h, one per area key), references that keep
// pointing at their targets and show "=" per code-page-932 byte of the format once a target
// goes; the streams "NumberingLink" and "NumberingReferenceLink" (numbering_link_stream.cpp)
// and record 0x2001 of the edit style stream (numbering_settings_record.cpp).
//
// Made on first request by the document model and bound with Init. Ids are slot numbers (16
// bits, -1 none). Results are 1/0 unless stated. Numbers are computed in one pass over the
// chain (RenumberChain), not by a recursion over the links before one. Bound to the document's
// link-table journal (BindUndo), the records and both chains' ends and counts are journaled
// with every change.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "control/links/control_bound_table.h"
#include "control/links/link_chain_journal.h"
#include "control/links/link_result_text.h"
#include "control/links/numbering_format.h"
#include "control/links/numbering_link.h"
#include "platform/storage/storage.h"

namespace vlk {

class CLayoutStyleSheet;
class CLinkTable;
class CLinkTableJournal;
class CTextFieldAccess;

// The text a numbering field lives in: 0 body, 1 footnote area, 3 a layout-box text (id: its
// store id).
struct NumberingAreaKey {
    static constexpr int32_t kBoxText = 3;
    int32_t kind = 0;
    int32_t id = 0;
    bool operator==(const NumberingAreaKey&) const = default;

    // The key of the numbering format of a text: the body's for text 0, else the text's own.
    static constexpr NumberingAreaKey OfText(uint16_t textId) {
        return textId == 0 ? NumberingAreaKey{} : NumberingAreaKey{kBoxText, textId};
    }
};

class CNumberingSettings : public CControlBoundTable, public ILinkChainOwner {
public:
    static constexpr uint16_t kNumberingKind = 10;
    static constexpr uint16_t kReferenceKind = 11;
    static constexpr char kLinkStreamName[] = "NumberingLink";
    static constexpr char kReferenceStreamName[] = "NumberingReferenceLink";
    static constexpr uint16_t kSettingsTag = 0x2001;
    static constexpr int16_t kNumberLimit = 999;

    CNumberingSettings();
    ~CNumberingSettings();

    // Binds the control, makes both tables, selects the body format with its defaults and the
    // reference defaults; 0 when a table cannot be made.
    [[nodiscard]] int32_t Init(CVireonControl* control);

    // ---- undo ----
    // Journals the chain state and the link records into the document's link-table journal
    // (null: nothing is journaled).
    void BindUndo(CLinkTableJournal* journal);
    LinkChainState CurrentChainState(uint32_t code) const override;
    [[nodiscard]] bool RestoreChainState(uint32_t code, const LinkChainState& state) override;
    // The snapshots of one level of one area's format and of the references' style name.
    [[nodiscard]] bool ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) override;

    // ---- links ----
    int16_t AllocLinkId();
    int16_t AllocReferenceId();
    // A new, unchained link of the level (0 .. 13); a fixed number of 0 .. 999 makes it fixed.
    [[nodiscard]] int32_t CreateLink(int16_t level, int16_t fixedNumber, int16_t id);
    // A new reference to the numbering link target.
    [[nodiscard]] int32_t CreateReference(int16_t id, int16_t target);
    [[nodiscard]] int32_t ReadLink(int16_t id, NumberingLink& link) const;
    [[nodiscard]] int32_t WriteLink(int16_t id, const NumberingLink& link);
    [[nodiscard]] int32_t ReadReference(int16_t id, NumberingReference& reference) const;
    [[nodiscard]] int32_t WriteReference(int16_t id, const NumberingReference& reference);
    int16_t GetFirst() const { return first_; }
    int16_t GetCount() const { return count_; }
    int16_t GetReferenceCount() const { return referenceCount_; }
    int16_t GetFirstReference() const { return firstReference_; }

    // The result of the kind-10 field at fieldPos: its length, 0 when nothing is to change.
    [[nodiscard]] int32_t UpdateResult(int16_t id, int32_t fieldPos, const LinkResultFormat& format,
                                       CTextFieldAccess& fields, FieldResultBuffer& buffer);
    // The result of the kind-11 field at fieldPos: its length, 0 when nothing is to change, or
    // minus the units removed when the field was turned into plain text.
    [[nodiscard]] int32_t UpdateReferenceResult(int16_t id, int32_t fieldPos, const LinkResultFormat& format,
                                                CTextFieldAccess& fields, FieldResultBuffer& buffer);
    // The fields went: the links leave their chains and their slots; references to a deleted
    // link show "=" per code-page-932 byte of its displayed format.
    [[nodiscard]] int32_t DeleteLink(int16_t id);
    [[nodiscard]] int32_t DeleteReference(int16_t id);
    // Chains an unchained link (or, forced, a moved one) after the nearest numbering field
    // before position in its text.
    [[nodiscard]] int32_t Relink(int16_t id, int32_t position, CTextFieldAccess& fields, bool force);
    // Takes the link out of the chain (its next loses its number), before a forced Relink.
    [[nodiscard]] int32_t UnlinkForMove(int16_t id);
    // The layout-box text `source` was appended to the text `target` at `offset`: its links
    // move into the target text, after the target's last link in their order, and are numbered
    // anew. 1; 0 when a record cannot be read or written.
    [[nodiscard]] int32_t MergeStore(int32_t target, int32_t source, int32_t offset);
    // The link's number, renumbering the chain first when it is not valid; -1 when unreadable.
    int16_t ComputeNumber(int16_t id);
    // Links of the area key at or after position lose their numbers and become dirty.
    void InvalidateFrom(int32_t position, NumberingAreaKey key);
    void InvalidateReferencesFrom(int32_t position, NumberingAreaKey key);
    // After a load: references whose target lives are no longer orphans.
    void ValidateReferences();
    // Both chains and tables emptied.
    void Reset();

    // ---- persistence (numbering_link_stream.cpp) ----
    // "NumberingLink" and "NumberingReferenceLink": removed when empty (1); else 1, -1 when a
    // stream cannot be made, -3 when writing fails.
    [[nodiscard]] int32_t SaveLinks(plat::IStorage* storage);
    [[nodiscard]] int32_t SaveReferences(plat::IStorage* storage);
    // 1, or -2 for short or inconsistent data (nothing of it kept).
    [[nodiscard]] int32_t LoadLinks(plat::IStream* stream);
    [[nodiscard]] int32_t LoadReferences(plat::IStream* stream);
    [[nodiscard]] int32_t LoadLinkBytes(std::span<const uint8_t> bytes);
    [[nodiscard]] int32_t LoadReferenceBytes(std::span<const uint8_t> bytes);
    // Replaces the chain by the records given, chained in their order under their ids (all
    // distinct and not negative): 1, or -2 when one cannot be stored (the table is then empty).
    [[nodiscard]] int32_t AdoptLinkChain(std::vector<NumberingLink>& loaded);
    [[nodiscard]] int32_t AdoptReferenceChain(std::vector<NumberingReference>& loaded);

    // ---- copy and paste (numbering_link_transfer.cpp) ----
    // Forgets the links and references marked for a copy.
    void ResetMarks();
    // Marks the link of a copied numbering field, the reference of a copied reference field.
    void MarkLink(int16_t id);
    void MarkReference(int16_t id);
    // "NumberingLink" and "NumberingReferenceLink" of the marked records (in chain order, each
    // written with the next marked one as its next) into a transfer storage; the marks are
    // cleared. 1 (a stream without marked records is not written), -1, -3, -7.
    [[nodiscard]] int32_t SaveMarkedLinks(plat::IStorage* storage);
    // The records of pasted streams, in the order written: 1, -2, -7 (`out` empty on failure).
    [[nodiscard]] static int32_t ReadPastedLinks(std::span<const uint8_t> bytes, std::vector<NumberingLink>& out);
    [[nodiscard]] static int32_t ReadPastedReferences(std::span<const uint8_t> bytes,
                                                      std::vector<NumberingReference>& out);
    // A link of this document for a pasted numbering field: a new slot keeping the pasted
    // level, fixed flag and fixed number, in the text of `key`, not chained (its field's first
    // update chains it), counted. The new id; -1 when no slot can be had.
    int16_t AdoptPastedLink(const NumberingLink& pasted, NumberingAreaKey key);
    // A new reference to the live link `target` for a pasted reference field: its id; -1 when
    // the target is not there or no slot can be had.
    int16_t AdoptPastedReference(int16_t target);

    // ---- formats (numbering_formats.cpp) ----
    // Makes the format of the key current, created with the defaults when missing.
    [[nodiscard]] int32_t SelectFormat(int32_t areaKind, int32_t areaId);
    [[nodiscard]] int32_t HasFormat(int32_t areaKind, int32_t areaId) const;
    // The reference style name and the current format's levels from the registry, else the
    // built-in resources; 0 when a resource is missing.
    [[nodiscard]] int32_t LoadDefaults();
    // The number of levels of the current format.
    int16_t GetLevelCount() const { return CurrentFormat().levelCount; }
    [[nodiscard]] int32_t GetFormatText(int16_t level, std::u16string& text) const;
    // Parses into the level (parent and style name kept); 0 for a level out of range or a text
    // that does not parse whole (the level is then left as it was).
    [[nodiscard]] int32_t SetFormatText(int16_t level, std::u16string_view text);
    int16_t GetParent(int16_t level) const;
    // 0 for a level out of range, a parent out of range or one that would make the level its
    // own ancestor.
    [[nodiscard]] int32_t SetParent(int16_t level, int16_t parent);
    std::u16string GetLevelStyleName(int16_t level) const;
    [[nodiscard]] int32_t SetLevelStyleName(int16_t level, std::u16string_view name);
    const std::u16string& GetReferenceStyleName() const { return referenceStyleName_; }
    [[nodiscard]] int32_t SetReferenceStyleName(std::u16string_view name);
    [[nodiscard]] int32_t RenameStyle(std::u16string_view oldName, std::u16string_view newName);
    const CNumberingDef& CurrentFormat() const { return *formats_[current_]; }

    // ---- record 0x2001 (numbering_settings_record.cpp) ----
    // Whether the record is to be written.
    [[nodiscard]] bool MustSaveSettings() const;
    // The record's body appended to out (nothing when it need not be written): 1.
    [[nodiscard]] int32_t SaveSettings(std::vector<uint8_t>& out);
    // Reads the record's body: 1 (a malformed one falls back to the defaults), -2 when the
    // defaults did not load either.
    [[nodiscard]] int32_t LoadSettings(std::span<const uint8_t> body, int32_t mode);

private:
    CLayoutStyleSheet* StyleSheet() const;
    void MarkModified();
    // Journal the level of the format of `key`, and the references' style name, before a change.
    void JournalLevel(NumberingAreaKey key, int16_t level);
    void JournalReferenceStyle();
    [[nodiscard]] bool RestoreLevel(std::span<const uint8_t> bytes);
    [[nodiscard]] bool RestoreReferenceStyle(std::span<const uint8_t> bytes);
    CNumberingDef* FindFormat(NumberingAreaKey key) const;
    const CNumberingDef& FormatOf(NumberingAreaKey key) const;
    [[nodiscard]] bool IsTextStyle(std::u16string_view name) const;
    // The id of the named text-layout style; false (id untouched) when there is none.
    [[nodiscard]] bool StyleIdOf(std::u16string_view name, uint16_t& id) const;
    // The levels from the registry when all 42 values are there, else the built-in ones.
    [[nodiscard]] bool LoadDefaultLevels(CNumberingDef& def) const;
    [[nodiscard]] bool IsBuiltIn(const CNumberingDef& def) const;
    [[nodiscard]] bool ParseSettings(std::span<const uint8_t> body, int32_t mode);
    static NumberingAreaKey AreaKeyOf(CTextFieldAccess& fields);
    // Writes the stream of the whole chain, or of its marked records only.
    [[nodiscard]] int32_t WriteLinkChain(plat::IStorage* storage, bool markedOnly);
    [[nodiscard]] int32_t WriteReferenceChain(plat::IStorage* storage, bool markedOnly);
    static NumberingAreaKey KeyOf(const NumberingLink& link) { return {link.areaKind, link.areaId}; }

    // One pass over the chain: every link gets its number; from the first changed one on, every
    // link becomes dirty.
    void RenumberChain();
    // The nearest chained kind-10 field before position in the text; -1 when none.
    int16_t FindLinkBefore(CTextFieldAccess& fields, int32_t position);
    [[nodiscard]] bool IsChained(int16_t id) const;
    // Chains the link between two neighbours (-1: the chain's end), both losing their numbers.
    [[nodiscard]] int32_t InsertLinkBetween(int16_t id, NumberingLink& link, int16_t before, int16_t after);
    // The link's result text through its format.
    [[nodiscard]] bool RenderLink(const NumberingLink& link, CLinkResultText& text) const;
    // The number of the nearest link of level `level` before the link, or -1 where the walk
    // gives up.
    int16_t ReferencedLevelNumber(const NumberingLink& link, int16_t level, uint16_t ancestors) const;
    void AppendReference(int16_t id, NumberingReference& reference);
    // Every reference whose target is id becomes dirty (and, when the target goes, orphaned).
    void TouchReferencesTo(int16_t id, bool targetGone, int16_t orphanWidth);

    static constexpr uint32_t kLinkChainCode = undo_code::kNumberingChainState;
    static constexpr uint32_t kReferenceChainCode = undo_code::kNumberingReferenceChainState;
    static constexpr uint32_t kLevelCode = undo_code::kNumberingLevelSnapshot;
    static constexpr uint32_t kReferenceStyleCode = undo_code::kNumberingReferenceStyleSnapshot;

    std::unique_ptr<CLinkTable> links_;
    std::unique_ptr<CLinkTable> references_;
    CLinkChainJournal chainJournal_;
    int16_t first_ = -1;
    int16_t last_ = -1;
    int16_t count_ = 0;
    int16_t firstReference_ = -1;
    int16_t lastReference_ = -1;
    int16_t referenceCount_ = 0;
    std::vector<std::unique_ptr<CNumberingDef>> formats_;
    size_t current_ = 0;
    std::u16string referenceStyleName_;
    std::unordered_set<int16_t> markedLinks_;       // marked for a copy
    std::unordered_set<int16_t> markedReferences_;
};

}  // namespace vlk
