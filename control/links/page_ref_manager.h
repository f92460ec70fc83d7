#pragma once
// The document's page references and their settings (CPageReferSettings). A page reference is a
// pair of fields sharing one link id: an anchor (kind 12) at the text referred to, and a
// reference (kind 13) showing the page of the anchor in the document's page-reference format.
// The manager keeps one 28-byte link entry per id in a link table, recomputes reference results,
// frees a link once both of its fields are gone, carries the format with its built-in defaults,
// and reads and writes the stream "PageReferenceLink", its copy form and the settings record
// (tag 0x2003 of the edit style stream).
//
// Results are the engine's codes where a stream is concerned (1, -1, -2, -3, -7, -21); the
// field operations answer as each says.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/links/link_table.h"
#include "control/links/page_ref_format.h"
#include "control/textstore/field_link_tables.h"
#include "platform/storage/storage.h"

namespace vlk {

class CTextFieldAccess;

// One link entry (28 bytes in its slot, little-endian).
struct PageRefLink {
    static constexpr uint32_t kSize = 28;
    static constexpr uint8_t kAnchorCopied = 0x0F;
    static constexpr uint8_t kReferenceCopied = 0xF0;

    int32_t refPos = -1;     // the reference field's position at its last update; -1 once it went
    int32_t anchorPos = -1;  // the anchor's position; -1 once it went (after a load only 1 or -1)
    uint16_t page = 0;       // the anchor's page; 0 none
    uint16_t id = 0;
    uint8_t changed = 0;    // the reference must be recomputed
    uint8_t paired = 0;     // both fields exist
    uint8_t copyMarks = 0;  // kAnchorCopied, kReferenceCopied
    uint8_t orphan = 0;     // loaded, and no anchor with this id found in a text yet
    int32_t areaKind = 0;   // the reference's text: 0 body, 1 footnotes, 3 layout-box text
    int32_t areaId = 0;
    int32_t fresh = 0;      // new or pasted, not yet recomputed

    void Encode(std::span<uint8_t, kSize> out) const;
    static PageRefLink Decode(std::span<const uint8_t, kSize> in);
};

// A link read from a copy of another (or this) document.
struct PastedPageRef {
    int32_t refPos = -1;
    int32_t anchorPos = -1;
    uint16_t page = 0;
    uint16_t oldId = 0;
    uint16_t areaKind = 0;
    uint16_t areaId = 0;
    bool bothCopied = false;
    bool resolved = false;
    int16_t newId = -1;
};

class CPageRefManager : public ILinkChainOwner {
public:
    static constexpr char kStreamName[] = "PageReferenceLink";
    static constexpr uint16_t kSettingsTag = 0x2003;
    static constexpr uint16_t kAnchorKind = 12;
    static constexpr uint16_t kReferenceKind = 13;
    static constexpr uint16_t kNoLink = 0xFFFF;
    // Flags of ResolvePasted.
    static constexpr uint32_t kPasteIntoSource = 0x1;
    static constexpr uint32_t kPasteBody = 0x20;
    static constexpr uint32_t kPasteLayoutBox = 0x40;
    static constexpr uint32_t kPasteFootnote = 0x80;
    // The style sheet name used when none is set or the one set names no style.
    static constexpr char16_t kDefaultStyleSheet[] = u"標準";

    CPageRefManager();
    virtual ~CPageRefManager();
    CPageRefManager(const CPageRefManager&) = delete;
    CPageRefManager& operator=(const CPageRefManager&) = delete;

    // Binds the manager to the control and loads the default settings; 1, or 0 when the link
    // table cannot be made.
    [[nodiscard]] int32_t Init(CVireonControl* control);

    // ---- undo ----
    // Journals the chain state and the link records into the document's link-table journal
    // (null: nothing is journaled).
    void BindUndo(CLinkTableJournal* journal);
    LinkChainState CurrentChainState(uint32_t code) const override;
    [[nodiscard]] bool RestoreChainState(uint32_t code, const LinkChainState& state) override;
    // The settings snapshot: the format and the style sheet name.
    [[nodiscard]] bool ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) override;
    // The document was emptied: no links.
    void Reset();
    CVireonControl* GetControl() const { return control_; }
    int16_t GetCount() const { return count_; }

    // ---- Field life ----
    // A new pair under `id` on page (start page number + pageIndex): the page, 0 on failure.
    int32_t AddLink(int16_t id, int32_t pageIndex);
    // A free id; -1 when there is none.
    int16_t NewLinkId();
    [[nodiscard]] bool ReadLink(int16_t id, PageRefLink& out) const;
    [[nodiscard]] bool WriteLink(int16_t id, const PageRefLink& link);
    // The reference field went: a paired entry keeps its anchor, else the link goes. 1, 0 when
    // the entry is missing.
    int32_t ReferenceDeleted(int16_t id);
    // The anchor went: a paired entry shows "=" from now on, else the link goes. 1.
    int32_t AnchorDeleted(int16_t id);
    // Recomputes the field of kind 12 or 13 at pos (Algorithms of the field update; an anchor
    // on page index pageIndex, a negative one keeping the entry's page): for a reference, the
    // new length of the result written into `buffer` when it changed, else 0; an
    // orphaned reference is stripped through `fields` and the negative count of units removed
    // is returned. 0 for a missing entry.
    int32_t UpdateField(int16_t id, int32_t pos, int32_t pageIndex, uint16_t kind, FieldResultBuffer& buffer,
                        CTextFieldAccess* fields);
    // Placement from the record streams; -1 arguments are left as they are.
    void SetPlacement(int16_t id, int32_t refPos, int32_t anchorPos, int32_t areaKind);
    // Marks changed every entry whose reference lies at pos or later in that area.
    void InvalidateFrom(int32_t pos, int32_t areaKind, int32_t areaId);
    // Clears the orphan mark of every entry whose anchor stands in the text (each text of the
    // document is passed in turn).
    void AfterLoad(CTextFieldAccess& text);
    // The ids of all entries, in slot order.
    std::vector<int16_t> LinkIds() const;

    // ---- Pages from the pagination (page_ref_pages.cpp) ----
    // The anchor of `id` was laid out at `position` of the body on page index `pageIndex`: the
    // entry takes the page and the position, and a paired entry whose page changed is marked
    // changed and kept for TakeMovedAnchors. 0 when the entry is missing or cannot be written.
    int32_t NoteAnchorPage(int16_t id, int32_t pageIndex, int32_t position);
    // The ids whose anchor came to another page, or went, since the last call, each once;
    // forgets them.
    std::vector<int16_t> TakeMovedAnchors();

    // ---- Format settings ----
    std::u16string GetFormat() const { return PageRefFormatText(format_); }
    // Parses the text form (0 when a backslash stops it) and marks the document changed.
    int32_t SetFormat(std::u16string_view text);
    const std::u16string& GetStyleSheetName() const { return format_.styleSheetName; }
    void SetStyleSheetName(std::u16string_view name);
    // 1 when the style sheet name was oldName and is now newName, else 0.
    int32_t RenameStyleSheet(std::u16string_view oldName, std::u16string_view newName);
    // True when there are links or the settings differ from the built-in defaults.
    bool IsNonDefault() const;
    // The built-in defaults ("PAGEREFFORM", "CF_DEF_CHARFORM"); false when they are missing.
    [[nodiscard]] bool LoadDefaults();

    // ---- Persistence ----
    // "PageReferenceLink"; removed when there are no links. 1, -1, -3, -7.
    [[nodiscard]] int32_t SaveLinks(plat::IStorage* storage) const;
    // Reads a stream's entries into their slots: 1, -21, -2, -7.
    [[nodiscard]] int32_t LoadLinks(plat::IStream* stream);
    [[nodiscard]] int32_t LoadLinkBytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> LinkBytes(bool markedOnly) const;
    // Stores a link read from a file in the free slot of its id and counts it: 1, -2 when the
    // id is out of range or taken, -7 when the table cannot grow.
    [[nodiscard]] int32_t AddLoadedLink(const PageRefLink& link);
    // The body of settings record 0x2003 (empty when IsNonDefault is false).
    std::vector<uint8_t> SettingsRecordBody() const;
    // Reads a settings record body; a body that fails loads the defaults again. 1, or -2 when
    // even those cannot be loaded.
    [[nodiscard]] int32_t LoadSettingsRecord(std::span<const uint8_t> body, int32_t fileVersion);

    // ---- Copy and paste ----
    void MarkForCopy(int16_t id, uint16_t kind);
    // Writes the marked links into the transfer storage and clears the marks: 1, -1, -3, -7.
    [[nodiscard]] int32_t SaveMarked(plat::IStorage* storage);
    // Clears the marks of a copy that was not saved.
    void ClearMarks();
    [[nodiscard]] int32_t ReadPasted(plat::IStream* stream);
    [[nodiscard]] int32_t ReadPastedBytes(std::span<const uint8_t> bytes);
    void ClearPasted() { pasted_.clear(); }
    // The id that a pasted field of kind 12 or 13 gets; 0xFFFF (no link) or -1 (not re-attached).
    int32_t ResolvePasted(uint16_t oldId, uint16_t kind, uint32_t flags, uint16_t areaId);

private:
    // The starting page number of the document's page layout.
    int32_t StartPageNumber() const;
    uint16_t StyleSheetId() const;
    bool HasTextStyle(std::u16string_view name) const;
    void MarkModified() const;
    // Journals the settings as they are before a change.
    void JournalSettings();
    [[nodiscard]] bool FreeLink(int16_t id);
    // Writes the result of a reference into the buffer: its length.
    int32_t WriteResult(const PageRefLink& link, FieldResultBuffer& buffer) const;

    static constexpr uint32_t kCountCode = undo_code::kPageReferenceCount;
    static constexpr uint32_t kSettingsCode = undo_code::kPageReferenceSettingsSnapshot;

    std::unique_ptr<CLinkTable> links_;
    CLinkChainJournal chainJournal_;
    PageRefFormat format_;
    int16_t count_ = 0;
    CVireonControl* control_ = nullptr;
    std::vector<PastedPageRef> pasted_;
    std::vector<int16_t> movedAnchors_;  // anchors laid out on another page or gone, not yet taken
    int16_t firstMarked_ = -1;
};

// The name the document model and the field code know the manager by.
using CPageReferSettings = CPageRefManager;

}  // namespace vlk
