/*
 * Keeps one table entry for each page link, a pair of an anchor field and a reference field that
 * share an id, and produces the text of the reference. When an anchor is updated, its page goes
 * into the entry and marks it changed; the next update of the reference writes the result and
 * clears the mark. Deleting one side only unpairs the entry, and deleting the other side frees it.
 * The number format and style sheet name are shared by all references, and setters journal the old
 * settings before they change them. Init has to run first, because methods that need the table
 * fail or do nothing without it.
 */
#include "control/links/page_ref_manager.h"

#include <algorithm>
#include <new>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/links/document_start_page.h"
#include "control/links/link_resources.h"
#include "control/links/link_snapshot.h"
#include "control/links/link_stream_io.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/profile_values.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "platform/base/named_resources.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace vlk {


namespace {

// The format of the built-in resources; false when they are missing or unreadable.
bool BuiltInPageRefFormat(PageRefFormat& out) {
    const auto form = plat::FindNamedResource(link_resource::kPageReferenceForm);
    if (!form) return false;
    const auto end = std::find(form->begin(), form->end(), uint8_t{0});
    // The resource holds the sample text, a zero byte, then one byte with the number's position.
    // Both the zero and the byte after it must exist before `end + 1` may be read.
    if (end == form->end() || end + 1 == form->end()) return false;
    if (!PageRefFormatFromSample(std::span<const uint8_t>(form->begin(), end), *(end + 1), out)) return false;
    const std::optional<std::u16string> name = ResourceStyleName(link_resource::kDefaultStyleName);
    if (!name) return false;
    out.styleSheetName = name->substr(0, PageRefFormat::kNameUnits);
    return true;
}

}  // namespace

// The order and widths here are the stored layout, and Decode reads the same sequence: two 32-bit
// positions, two 16-bit values, four single bytes and three 32-bit values, 28 bytes in all. A
// field added or moved in one must be changed in the other.
void PageRefLink::Encode(std::span<uint8_t, kSize> out) const {
    plat::LittleEndianWriter w(out);
    w.Write(refPos);
    w.Write(anchorPos);
    w.Write(page);
    w.Write(id);
    w.Write(changed);
    w.Write(paired);
    w.Write(copyMarks);
    w.Write(orphan);
    w.Write(areaKind);
    w.Write(areaId);
    w.Write(fresh);
}

PageRefLink PageRefLink::Decode(std::span<const uint8_t, kSize> in) {
    plat::LittleEndianReader r(in);
    PageRefLink link;
    link.refPos = r.I32();
    link.anchorPos = r.I32();
    link.page = r.U16();
    link.id = r.U16();
    link.changed = r.U8();
    link.paired = r.U8();
    link.copyMarks = r.U8();
    link.orphan = r.U8();
    link.areaKind = r.I32();
    link.areaId = r.I32();
    link.fresh = r.I32();
    return link;
}

CPageRefManager::CPageRefManager() = default;
CPageRefManager::~CPageRefManager() = default;

// Returns 1 on success and 0 when the table can't be created or attached. The control is stored
// first because LoadDefaults looks up the style sheet through it.
int32_t CPageRefManager::Init(CVireonControl* control) {
    control_ = control;
    try {
        links_ = std::make_unique<CLinkTable>(0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The link-table journal of the document is not shared with the managers yet: the links
    // are kept without undo records.
    if (links_->Attach(nullptr, nullptr) != 1) return 0;
    count_ = 0;
    static_cast<void>(LoadDefaults());  // without the resources the format stays empty
    return 1;
}

// The table and the link count are journaled separately, so both are bound to the same journal;
// otherwise an undo could restore entries without their count.
void CPageRefManager::BindUndo(CLinkTableJournal* journal) {
    if (links_ != nullptr) links_->BindJournal(journal);
    chainJournal_.Bind(journal, this);
}

// References form no chain, so both ends are given as -1 and just the count carries information.
LinkChainState CPageRefManager::CurrentChainState(uint32_t /*code: the references keep a count alone*/) const {
    return {-1, -1, count_};
}

bool CPageRefManager::RestoreChainState(uint32_t code, const LinkChainState& state) {
    // A state with a first link can't have come from CurrentChainState, so it is refused and the
    // count stays as it was.
    if (code != kCountCode || !state.IsSound() || state.first != -1) return false;
    count_ = state.count;
    return true;
}

// Drops the links and the pending anchors but keeps the format settings.
void CPageRefManager::Reset() {
    count_ = 0;
    movedAnchors_.clear();
    if (links_ != nullptr) static_cast<void>(links_->Reset());  // an empty directory always fits
}

int32_t CPageRefManager::StartPageNumber() const { return DocumentStartPageNumber(control_); }

// A missing control, model, document or style sheet gives false, the same answer as an unknown
// name.
bool CPageRefManager::HasTextStyle(std::u16string_view name) const {
    IDocumentModel* model = control_ != nullptr ? control_->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    uint16_t id = 0;
    return sheet != nullptr && sheet->GetTextStyleByName(name, &id, nullptr) == 1;
}

// Looks the name up at each call instead of caching the id, so a changed name or style sheet takes
// effect with the next result written. Returns kNoStyle when the name can't be resolved.
uint16_t CPageRefManager::StyleSheetId() const {
    IDocumentModel* model = control_ != nullptr ? control_->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    uint16_t id = PageRefFormat::kNoStyle;
    if (sheet == nullptr || sheet->GetTextStyleByName(format_.styleSheetName, &id, nullptr) != 1) {
        return PageRefFormat::kNoStyle;
    }
    return id;
}

void CPageRefManager::MarkModified() const {
    if (control_ != nullptr) control_->SetModified();
}

// ---- Field life ----

int32_t CPageRefManager::AddLink(int16_t id, int32_t pageIndex) {
    // NewLinkId gives -1 when there is no table, and that value is turned away here.
    if (links_ == nullptr || id < 0) return 0;
    PageRefLink link;
    link.refPos = 0;
    link.anchorPos = 0;
    // The stored page is the displayed number: with a start page of 1, index 4 gives 5. A negative
    // sum becomes 0, which WriteResult treats as no page.
    link.page = static_cast<uint16_t>(std::clamp(StartPageNumber() + pageIndex, 0, 0xFFFF));
    link.id = static_cast<uint16_t>(id);
    link.changed = 1;
    link.paired = 1;
    link.areaKind = 0;
    link.fresh = 1;
    std::array<uint8_t, PageRefLink::kSize> bytes{};
    link.Encode(bytes);
    // Journaled while the count still has its old value, which is what an undo has to bring back.
    chainJournal_.Record(kCountCode);
    if (links_->SetSlot(id, 1) != 1) return 0;
    if (links_->InsertElements(id, 0, PageRefLink::kSize, bytes) != static_cast<int32_t>(PageRefLink::kSize)) {
        static_cast<void>(links_->FreeSlot(id));  // the slot taken a moment ago goes back
        return 0;
    }
    // Counted only once the entry is completely stored, so a failed insertion leaves the count
    // alone.
    ++count_;
    return link.page;
}

int16_t CPageRefManager::NewLinkId() {
    return links_ != nullptr ? links_->AllocSlot(1) : int16_t{-1};
}

bool CPageRefManager::ReadLink(int16_t id, PageRefLink& out) const {
    // A slot whose length isn't exactly one encoded link is refused, which covers free slots.
    // `out` is written only on success.
    if (links_ == nullptr || links_->GetSlotLength(id) != PageRefLink::kSize) return false;
    std::array<uint8_t, PageRefLink::kSize> bytes{};
    if (links_->ReadElements(id, 0, PageRefLink::kSize, bytes) != static_cast<int32_t>(PageRefLink::kSize)) return false;
    out = PageRefLink::Decode(bytes);
    return true;
}

bool CPageRefManager::WriteLink(int16_t id, const PageRefLink& link) {
    // Overwrites an existing entry and never creates one; AddLink does that.
    if (links_ == nullptr || links_->GetSlotLength(id) != PageRefLink::kSize) return false;
    std::array<uint8_t, PageRefLink::kSize> bytes{};
    link.Encode(bytes);
    return links_->WriteElements(id, 0, PageRefLink::kSize, bytes) == static_cast<int32_t>(PageRefLink::kSize);
}

bool CPageRefManager::FreeLink(int16_t id) {
    // An empty slot is refused before anything is journaled, so freeing an id twice can't lower
    // the count twice.
    if (links_ == nullptr || links_->GetSlotLength(id) == 0) return false;
    chainJournal_.Record(kCountCode);
    if (links_->FreeSlot(id) != 1) return false;
    --count_;
    return true;
}

int32_t CPageRefManager::ReferenceDeleted(int16_t id) {
    PageRefLink link;
    if (!ReadLink(id, link)) return 0;
    // While the anchor still exists the entry stays for it, unpaired and with no reference
    // position. If the anchor is already gone, or was never found after loading, nothing else uses
    // the entry and it is freed.
    if (link.paired == 1 && link.orphan != 1) {
        link.refPos = -1;
        link.paired = 0;
        return WriteLink(id, link) ? 1 : 0;
    }
    return FreeLink(id) ? 1 : 0;
}

int32_t CPageRefManager::AnchorDeleted(int16_t id) {
    PageRefLink link;
    // An anchor without an entry has nothing to undo, so this counts as success, unlike in
    // ReferenceDeleted.
    if (!ReadLink(id, link)) return 1;
    if (link.paired == 1) {
        link.anchorPos = -1;
        link.paired = 0;
        // Marked changed so that the next UpdateField of the reference runs; with `paired` at 0 it
        // then writes the row of "=" in place of the number.
        link.changed = 1;
        if (!WriteLink(id, link)) return 0;
        // Its reference, in whatever text, shows the missing anchor once the pass ends.
        movedAnchors_.push_back(id);
        return 1;
    }
    // The reference went first and left the entry unpaired, so the anchor was its last user.
    return FreeLink(id) ? 1 : 0;
}

// Fills the caller's text and record arrays and returns the number of units written. Text longer
// than the buffer's capacity is cut.
int32_t CPageRefManager::WriteResult(const PageRefLink& link, FieldResultBuffer& buffer) const {
    std::u16string styles;
    // A stored page of 0 stands for an unknown page and is passed on as -1.
    const int32_t number = link.page == 0 ? -1 : link.page;
    const std::u16string text = PageRefResultText(format_, link.paired == 1, number, &styles);
    const int32_t length = std::min(static_cast<int32_t>(text.size()), buffer.capacity);
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.StyleFormatId = StyleSheetId();
    for (int32_t i = 0; i < length; ++i) {
        buffer.text[i] = text[static_cast<size_t>(i)];
        CTextAttrRecord unit = record;
        // A style set on a single format character overrides the style sheet's; number units carry
        // kNoStyle and so keep the record's own style.
        if (styles[static_cast<size_t>(i)] != PageRefFormat::kNoStyle) unit.StyleFormatId = styles[static_cast<size_t>(i)];
        buffer.records[i] = unit;
    }
    return length;
}

// The return value has three meanings: a positive number is the length of the new result in
// `buffer`, 0 means nothing to replace, and a negative number is how many units were removed from
// the text.
int32_t CPageRefManager::UpdateField(int16_t id, int32_t pos, int32_t pageIndex, uint16_t kind, FieldResultBuffer& buffer,
                                     CTextFieldAccess* fields) {
    PageRefLink link;
    if (!ReadLink(id, link)) return 0;
    if (link.orphan == 1) {
        // The anchor was never found after the load: the reference goes, keeping its text.
        const int32_t removed = fields != nullptr ? fields->StripField(pos) : 0;
        // If the field can't be stripped, the entry stays too, so the text never holds a reference
        // whose entry was freed here.
        if (removed <= 0) return 0;
        static_cast<void>(ReferenceDeleted(id));  // the entry is there: read above
        return -removed;
    }
    if (kind == kAnchorKind) {
        const auto page = static_cast<uint16_t>(std::clamp(StartPageNumber() + pageIndex, 0, 0xFFFF));
        // An anchor whose page is not known keeps the page of its entry.
        if (pageIndex >= 0 && page != link.page && link.paired == 1) {
            // Only a real change of page marks the entry, so a layout pass that leaves the anchor
            // on its page causes no rewrite of the reference.
            link.page = page;
            link.changed = 1;
        }
        // The position is refreshed even when the page stayed the same, since edits before the
        // anchor move it.
        link.anchorPos = pos;
        static_cast<void>(WriteLink(id, link));  // the slot was just read whole
        return 0;
    }
    // An unchanged reference returns 0 and keeps the text it shows.
    if (kind != kReferenceKind || link.changed != 1) return 0;
    link.refPos = pos;
    const int32_t length = WriteResult(link, buffer);
    // Clearing the mark ends the cycle; the reference is not written again until its anchor
    // changes page or is deleted, or InvalidateFrom reaches it.
    link.changed = 0;
    link.fresh = 0;
    static_cast<void>(WriteLink(id, link));  // the slot was just read whole
    return length;
}

// A value of -1 means "leave as it is" for each argument. A call with neither position is ignored
// completely, even if it names an area.
void CPageRefManager::SetPlacement(int16_t id, int32_t refPos, int32_t anchorPos, int32_t areaKind) {
    PageRefLink link;
    if (id < 0 || (refPos == -1 && anchorPos == -1) || !ReadLink(id, link)) return;
    if (refPos != -1) link.refPos = refPos;
    if (anchorPos != -1) link.anchorPos = anchorPos;
    if (areaKind != -1) {
        link.areaKind = areaKind;
        // The area id is derived from the kind: 0 for kind 0, and 1 for other kinds.
        link.areaId = areaKind != 0 ? 1 : 0;
    }
    static_cast<void>(WriteLink(id, link));  // the slot was just read whole
}

std::vector<int16_t> CPageRefManager::LinkIds() const {
    std::vector<int16_t> ids;
    if (links_ == nullptr) return ids;
    int16_t slot = -1;
    std::array<uint8_t, PageRefLink::kSize> bytes{};
    for (int32_t found = links_->FirstUsedSlot(bytes, CLinkTable::kWhole, CLinkTable::kWhole, &slot); found == 1;
         found = links_->NextUsedSlot(bytes, CLinkTable::kWhole, CLinkTable::kWhole, &slot)) {
        // Slots of another length are skipped, so each id returned can be read with ReadLink.
        if (links_->GetSlotLength(slot) == PageRefLink::kSize) ids.push_back(slot);
    }
    return ids;
}

// Marks references at or after `pos` in one area. Positions are compared only when area kind and
// id both match. A deleted reference has position -1 and is passed over for any `pos` of 0 or
// more.
void CPageRefManager::InvalidateFrom(int32_t pos, int32_t areaKind, int32_t areaId) {
    for (const int16_t id : LinkIds()) {
        PageRefLink link;
        if (!ReadLink(id, link) || link.refPos < pos || link.areaKind != areaKind || link.areaId != areaId) continue;
        link.changed = 1;
        static_cast<void>(WriteLink(id, link));  // the slot was just read whole
    }
}

// Clears the orphan mark of each link whose anchor field is found in the text. Links still marked
// afterwards lose their reference at its next UpdateField, so this has to run before the fields
// are updated.
void CPageRefManager::AfterLoad(CTextFieldAccess& text) {
    int32_t pos = 0;
    while (text.NextFieldAt(pos, -1) == 1) {
        FieldHeader header;
        if (text.ReadFieldHeader(pos, header) == 1 && header.kind == kAnchorKind && header.dataLength >= 1) {
            char16_t data = 0;
            PageRefLink link;
            // The link id is the first data unit, 8 positions after the field's start. If it can't
            // be read, 0xFFFF becomes -1.
            const auto id = static_cast<int16_t>(text.GetChars(pos + 8, &data, 1) == 1 ? data : 0xFFFF);
            if (ReadLink(id, link)) {
                link.orphan = 0;
                static_cast<void>(WriteLink(id, link));  // the slot was just read whole
            }
        }
        // Moves past the start of the field just handled; without it the search could find the
        // same field forever.
        ++pos;
    }
}

// ---- Format settings ----

int32_t CPageRefManager::SetFormat(std::u16string_view text) {
    // The old settings are journaled before parsing, because parsing overwrites `format_` even
    // when it returns 0: a format stopped by a bad backslash keeps the part before it.
    JournalSettings();
    const int32_t parsed = ParsePageRefFormat(text, format_);
    MarkModified();
    return parsed;
}

void CPageRefManager::SetStyleSheetName(std::u16string_view name) {
    JournalSettings();
    // Names are cut to 32 units, the same limit ReplaySnapshot passes when it reads a name back.
    format_.styleSheetName.assign(name.substr(0, PageRefFormat::kNameUnits));
    MarkModified();
}

// Writes the format arrays first and the name after them; ReplaySnapshot must read them in that
// order. Call it before a change, since it records the settings as they are now.
void CPageRefManager::JournalSettings() {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    AppendFormatArrays(out, format_.format, format_.kinds, format_.hasStyles, format_.styles);
    AppendSnapshotText(out, format_.styleSheetName);
    chainJournal_.RecordSnapshot(kSettingsCode, bytes);
}

bool CPageRefManager::ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) {
    if (code != kSettingsCode) return false;
    plat::LittleEndianReader in(bytes);
    PageRefFormat format;
    // Everything is read into a local format first, and leftover bytes also count as failure, so a
    // damaged snapshot leaves the current settings as they were.
    if (!ReadFormatArrays(in, format.format, format.kinds, format.hasStyles, format.styles) ||
        !ReadSnapshotText(in, PageRefFormat::kNameUnits, format.styleSheetName) || in.Remaining() != 0) {
        return false;
    }
    // The settings about to be replaced are journaled in turn, so the replay can itself be
    // reversed.
    JournalSettings();
    format_ = std::move(format);
    MarkModified();
    return true;
}

int32_t CPageRefManager::RenameStyleSheet(std::u16string_view oldName, std::u16string_view newName) {
    // Only an exact match of the name is renamed; 0 tells the caller that this format used another
    // style sheet.
    if (format_.styleSheetName != oldName) return 0;
    JournalSettings();
    format_.styleSheetName.assign(newName.substr(0, PageRefFormat::kNameUnits));
    return 1;
}

bool CPageRefManager::LoadDefaults() {
    // The user's settings when both values are there, else the built-in resources.
    constexpr std::u16string_view kSettingsKey = u"System\\Document\\PageRefer";
    const std::u16string key = ProfilePath(kSettingsKey);
    const std::optional<std::u16string> text = ReadUserString(key, u"Format");
    const std::optional<std::u16string> name = ReadUserString(key, u"StyleSheetName");
    PageRefFormat format;
    // One value without the other isn't enough: a stored format with no style sheet name falls
    // back to the built-in resources for both.
    if (text.has_value() && name.has_value()) {
        static_cast<void>(ParsePageRefFormat(*text, format));  // a format stopped by a backslash keeps what came before
        // A name the document's style sheet doesn't know is replaced by the default one.
        format.styleSheetName = HasTextStyle(*name) ? name->substr(0, PageRefFormat::kNameUnits) : kDefaultStyleSheet;
    } else if (!BuiltInPageRefFormat(format)) {
        return false;
    }
    // Assigned only after a complete load, so a failure leaves the previous format in place.
    format_ = std::move(format);
    return true;
}

// True when there are links to keep or the format differs from the built-in one. The comparison is
// with the resources, not the user's settings, so a format taken from those settings can count as
// non-default in a document without links.
bool CPageRefManager::IsNonDefault() const {
    if (count_ > 0) return true;
    PageRefFormat defaults;
    if (!BuiltInPageRefFormat(defaults)) return false;
    return !(defaults == format_);
}

}  // namespace vlk
