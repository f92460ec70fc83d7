// The style formats collection (see style_formats.h): its slots, lookups, names and Add; the
// style files are in style_formats_files.cpp, the enumerator in style_format_enumerator.cpp.

#include "control/automation/formats/style_formats.h"

#include <algorithm>
#include <new>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_format_enumerator.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_caret.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_file_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_document.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Gives macros a collection of paragraph styles backed by a style sheet: the open document's, or
// one the collection owns when it works on a style file. Macro calls come in by number or name,
// FindEntry turns an id or name into a StyleFormatEntry from the sheet, and a slot hands out the
// matching CStyleFormat, refreshed from that entry. The sheet is the source of truth and slots_
// only caches items, so lookups go back to the sheet before returning one. In the rank collection
// a slot's position is fixed by its level, so ReserveFixedSlots has to run before any rank item
// can be fetched.
constexpr size_t kMaxNameLength = CLayoutStyleSheet::kMaxStyleNameLength;

bool IsRankedId(uint16_t id) { return id >= CLayoutStyleSheet::kFirstRankedId && id <= CLayoutStyleSheet::kLastRankedId; }

// The rank whose display name the name is ("<ランク１>" ...), else 0.
int32_t RankOfDisplayName(std::u16string_view name) {
    // Ranks count from 1 while ids start at kFirstRankedId, so the last rank is the size of the id
    // range, both ends included.
    for (int32_t rank = 1; rank <= CLayoutStyleSheet::kLastRankedId - CLayoutStyleSheet::kFirstRankedId + 1; ++rank) {
        if (CLayoutStyleSheet::RankDisplayName(rank) == name) return rank;
    }
    return 0;
}

// Decides when Item treats its index as a position. Strings are looked up by name instead, and any
// other type finds nothing.
bool IsNumberType(uint32_t type) {
    using namespace kelto::macro_type;
    return type == kBool || type == kByte || type == kShort || type == kLong || type == kSingle || type == kDouble;
}

}  // namespace

bool IsStyleFileName(std::u16string_view name) {
    // The comparison is exact, so the ending matches in all capitals or all small letters; "a.Pfs"
    // is not accepted.
    return name.ends_with(u".PFS") || name.ends_with(u".pfs");
}

void RelayoutForStyles(CEditPublic& edit) {
    // Every text may hold paragraphs of the style: the whole layout is made anew, from the
    // caret's page on.
    CTextPos caret;
    // The caret is copied before the reset because its page decides where the new layout starts. A
    // negative page is raised to 0.
    edit.GetCaret().CopyPos(caret);
    static_cast<void>(edit.GetLayoutManager().ResetLayout(std::max(caret.Page, 0)));
    edit.OnLayoutReset();
    edit.SyncViewState();
    // A caret that cannot be placed again stays where the layout left it.
    static_cast<void>(edit.GetCaret().RefreshCaret());
    edit.RedrawView(0);
    static_cast<void>(edit.GetRanges().UpdateAfterEdit(nullptr));
}

CStyleFormats::CStyleFormats(CVireonControl& control, int32_t kind, kelto::CDispatchPart* owner)
    : control_(control), live_(control), kind_(kind), owner_(owner) {
    // The file sheet has to exist before any lookup, because Sheet() picks it over the document's
    // sheet whenever it is set.
    if (kind_ == kStyleFileKind) fileSheet_ = std::make_unique<CStyleFileSheet>();
    if (kind_ != kDocumentKind) return;
    // Only the document collection registers as observer; this replaces whichever observer the
    // sheet had before.
    if (CLayoutStyleSheet* sheet = DocumentSheet()) sheet->SetTextStyleRemovalObserver(this);
}

CStyleFormats::~CStyleFormats() {
    // A collection a caller kept may outlive its control.
    CLayoutStyleSheet* sheet = kind_ == kDocumentKind && live_.IsLive() ? DocumentSheet() : nullptr;
    // A later document collection may have taken over as observer, so the registration is cleared
    // only if it is still this object's.
    if (sheet != nullptr && sheet->GetTextStyleRemovalObserver() == this) sheet->SetTextStyleRemovalObserver(nullptr);
    ReleaseItems();
}

CLayoutStyleSheet* CStyleFormats::Sheet() const {
    if (fileSheet_ != nullptr) return fileSheet_.get();
    return DocumentSheet();
}

// The sheet is looked up anew on each call and not kept. The result is null when the control has
// no model, no text document or no sheet, and callers must check for that.
CLayoutStyleSheet* CStyleFormats::DocumentSheet() const {
    IDocumentModel* model = control_.GetDocumentModel();
    ITextDocument* text = model != nullptr ? model->GetTextDocument() : nullptr;
    return text != nullptr ? text->GetStyleSheet() : nullptr;
}

CFontTable* CStyleFormats::DocumentFonts() const {
    IDocumentModel* model = control_.GetDocumentModel();
    ITextDocument* text = model != nullptr ? model->GetTextDocument() : nullptr;
    return text != nullptr ? text->GetFontTable() : nullptr;
}

// Gives null when the control's edit root is missing or is not a CEditPublic.
CEditPublic* CStyleFormats::EditRoot() const { return dynamic_cast<CEditPublic*>(control_.GetEditRoot()); }

// ---- slots ----

void CStyleFormats::ReleaseItems() { slots_.clear(); }

void CStyleFormats::ReserveFixedSlots() {
    // Appends empty slots which RankItem fills on demand. It adds to the present size, so call it
    // once on an empty collection: a second call would double the slots.
    if (kind_ == kRankKind) slots_.resize(slots_.size() + kRankSlotCount);
}

void CStyleFormats::RemoveItemById(uint16_t id) {
    // Empty slots have no item to ask for an id, hence the null test. Erasing the slot drops the
    // collection's reference to the item.
    const auto found = std::find_if(slots_.begin(), slots_.end(),
                                    [id](const Slot& slot) { return slot.item != nullptr && slot.item->Id() == id; });
    if (found != slots_.end()) slots_.erase(found);
}

// Returns null when memory runs out. The new object is not yet owned: the caller must pass it to
// AdoptDispatch.
CStyleFormat* CStyleFormats::MakeItem(const StyleFormatEntry& entry) {
    auto* made = new (std::nothrow) CStyleFormat(*this, entry, false);
    return made;
}

bool CStyleFormats::FindEntry(uint16_t id, StyleFormatEntry& out) const {
    const CLayoutStyleSheet* sheet = Sheet();
    // The name pointer is only set by the sheet, so it is read after the record is known to exist.
    // On failure out is left untouched.
    const std::u16string* name = nullptr;
    CTextLayoutStyle* record = sheet != nullptr ? sheet->FindTextStyleRecordAndName(id, &name) : nullptr;
    if (record == nullptr) return false;
    out.record = record;
    out.id = id;
    // Ranked styles report their display name in place of the stored one, which keeps this in step
    // with the lookup by name.
    out.name = IsRankedId(id) ? std::u16string(CLayoutStyleSheet::RankDisplayName(CLayoutStyleSheet::RankOfId(id)))
                              : *name;
    return true;
}

bool CStyleFormats::FindEntry(std::u16string_view name, StyleFormatEntry& out) const {
    const CLayoutStyleSheet* sheet = Sheet();
    if (sheet == nullptr) return false;
    uint16_t id = 0;
    // A stored name first; a ranked style is known by the name it shows.
    if (sheet->GetTextStyleByName(name, &id, nullptr) != 0 && !IsRankedId(id)) return FindEntry(id, out);
    const int32_t rank = RankOfDisplayName(name);
    // The name of a rank whose style is not in the sheet still fails here, since FindEntry by id
    // needs a record.
    return rank != 0 && FindEntry(CLayoutStyleSheet::IdOfRank(rank), out);
}

bool CStyleFormats::IsNameTaken(std::u16string_view name, uint16_t except) const {
    StyleFormatEntry holder;
    // Rank display names are reserved even when the sheet holds no such style, and except does not
    // lift that. For other names, except lets a style keep its own name.
    return RankOfDisplayName(name) != 0 || (FindEntry(name, holder) && holder.id != except);
}

CStyleFormat* CStyleFormats::FindOrCreateItem(const StyleFormatEntry& entry) {
    for (Slot& slot : slots_) {
        // The first empty slot is filled at once, without looking at the slots after it.
        if (slot.item == nullptr) {
            CStyleFormat* made = MakeItem(entry);
            if (made == nullptr) return nullptr;
            slot.ref = kelto::AdoptDispatch(made);
            slot.item = made;
            return made;
        }
        if (slot.item->Id() == entry.id) {
            // Reusing the item keeps one object per style for callers that already hold it, while
            // its contents follow the sheet.
            slot.item->Refresh(entry);
            return slot.item;
        }
    }
    CStyleFormat* made = MakeItem(entry);
    if (made == nullptr) return nullptr;
    try {
        slots_.push_back({made, kelto::AdoptDispatch(made)});
    } catch (const std::bad_alloc&) {
        return nullptr;  // the adopted reference went with the failed slot
    }
    return made;
}

CStyleFormat* CStyleFormats::RankItem(size_t level) {
    CLayoutStyleSheet* sheet = Sheet();
    // Levels run from 1 to kRankSlotCount and level n lives in slots_[n - 1], so level 3 uses
    // slots_[2]. Too few slots means ReserveFixedSlots has not run.
    if (sheet == nullptr || level < 1 || level > kRankSlotCount || slots_.size() < level) return nullptr;
    uint16_t id = 0;
    // Asking for a rank can add its built-in style to the sheet. Here 0 means failure, the
    // opposite of AddTextStyle in Add; the slot's present item, possibly null, is then returned.
    if (sheet->AddBuiltinTextStyle(static_cast<int32_t>(level), nullptr, &id, nullptr) == 0) {
        return slots_[level - 1].item;
    }
    StyleFormatEntry entry;
    if (!FindEntry(id, entry)) return slots_[level - 1].item;
    Slot& slot = slots_[level - 1];
    if (slot.item != nullptr) {
        slot.item->Refresh(entry);
        return slot.item;
    }
    CStyleFormat* made = MakeItem(entry);
    if (made == nullptr) return nullptr;
    slot.ref = kelto::AdoptDispatch(made);
    slot.item = made;
    return made;
}

CStyleFormat* CStyleFormats::GetItemAt(size_t position) {
    if (kind_ == kRankKind) return RankItem(position + 1);
    if (position >= slots_.size() || slots_[position].item == nullptr) return nullptr;
    StyleFormatEntry entry;
    CStyleFormat* item = slots_[position].item;
    // A slot can outlast its style: if the sheet no longer has the id, the caller gets null and
    // not a stale item.
    if (!FindEntry(item->Id(), entry)) return nullptr;
    item->Refresh(entry);
    return item;
}

CStyleFormat* CStyleFormats::ItemByName(std::u16string_view name) {
    StyleFormatEntry entry;
    if (!FindEntry(name, entry)) return nullptr;
    // Outside the rank collection, items are made lazily: a style in the sheet gets its slot when
    // it is first asked for by name.
    if (kind_ != kRankKind) return FindOrCreateItem(entry);
    // The rank collection's slots belong to the levels: a name finds the rank styles of
    // levels 1 to 7, each in its level's slot.
    if (!IsRankedId(entry.id)) return nullptr;
    const auto level = static_cast<size_t>(CLayoutStyleSheet::RankOfId(entry.id));
    return level <= kRankSlotCount ? RankItem(level) : nullptr;
}

// ---- IStyleFormats ----

void CStyleFormats::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }

void CStyleFormats::GetParent(CMacroArgs&, CMacroValue& result) {
    if (owner_ != nullptr) owner_->MakeSelfValue(result);
}

void CStyleFormats::GetCount(CMacroArgs&, CMacroValue& result) {
    if (kind_ == kRankKind) {
        result.SetShort(static_cast<int>(kRankSlotCount));
        return;
    }
    const CLayoutStyleSheet* sheet = Sheet();
    // Ranked styles are left out because the rank collection serves them: 12 styles with 7 ranked
    // count as 3 fewer than 8, that is 5.
    const size_t count = sheet != nullptr ? sheet->GetTextStyleCount() - sheet->CountRankedTextStyles() : 0;
    // The result is a short, so a larger count is capped at 32767 instead of wrapping to a
    // negative number.
    result.SetShort(static_cast<int>(std::min<size_t>(count, INT16_MAX)));
}

void CStyleFormats::Item(CMacroArgs& args, CMacroValue& result) {
    if (args.GetCount() == 0) return;
    CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    CStyleFormat* item = nullptr;
    if (index.GetType() == kelto::macro_type::kString) {
        kelto::CMacroString name;
        index.ToString(name);
        item = ItemByName(name.View());
    } else if (IsNumberType(index.GetType())) {
        const int32_t n = index.ToLong();
        const size_t limit = kind_ == kRankKind ? kRankSlotCount : slots_.size();
        // Macro positions start at 1, so 1 becomes position 0. Testing n >= 1 first keeps zero and
        // negative numbers from turning into huge unsigned values.
        if (n >= 1 && static_cast<size_t>(n) <= limit) item = GetItemAt(static_cast<size_t>(n - 1));
    }
    // When nothing was found the result is left as it came in, and no error is raised.
    if (item != nullptr) item->DispatchPart().MakeSelfValue(result);
}

void CStyleFormats::NewEnum(CMacroArgs&, CMacroValue& result) { CEnumStyleFormat::StoreNew(*this, result); }

void CStyleFormats::GetNameList(CMacroArgs& args, CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& names = *result.GetArray();
    int32_t next = 0;
    if (kind_ == kRankKind) {
        for (size_t level = 1; level <= kRankSlotCount; ++level) {
            // RankItem may add the level's built-in style to the sheet, so listing names here is
            // not purely a read. Levels without an item are skipped.
            if (const CStyleFormat* item = RankItem(level)) SetStringResult(names.Slot(next++), item->Name());
        }
        return;
    }
    // A missing or empty argument gives type 0, which lists every kind. A type out of range leaves
    // the array empty.
    const int32_t type = args.GetCount() > 0 && !kelto::IsEmptyValue(*args.GetItem(0)) ? args.GetItem(0)->ToLong() : 0;
    const CLayoutStyleSheet* sheet = Sheet();
    if (sheet == nullptr || type < 0 || type > CTextLayoutStyle::kListedStyle) return;
    for (size_t index = 0; index < sheet->GetTextStyleCount(); ++index) {
        uint16_t id = 0;
        CTextLayoutStyle record{};
        std::u16string name;
        if (sheet->GetTextStyleAt(index, &id, &record, &name) == 0 || IsRankedId(id)) continue;
        if (type != 0 && record.Kind != type) continue;
        // next moves on only for names that are stored, so skipped styles leave no gaps in the
        // array.
        SetStringResult(names.Slot(next++), name);
    }
}

void CStyleFormats::Add(CMacroArgs& args, CMacroValue& result) {
    if (kind_ == kRankKind) return;
    if (CUndoJournal* journal = control_.GetUndoJournal(); journal != nullptr && kind_ == kDocumentKind) {
        // The undo step is stored before the sheet is changed, and only for the document
        // collection, as a style file's sheet is not part of the document.
        static_cast<void>(journal->StoreUndoStep());
    }
    const int32_t failed = kind_ == kStyleFileKind ? style_format_result::kAddFailedInFile : style_format_result::kAddFailed;
    kelto::CMacroString nameText;
    args.GetItem(0)->ToString(nameText);
    // The view points into nameText, which therefore has to stay alive until the style is added.
    const std::u16string_view name = nameText.View();
    CTextLayoutStyle record{};
    ResetTextLayoutStyle(record);
    record.Kind = args.GetCount() > 1 && !kelto::IsEmptyValue(*args.GetItem(1)) ? static_cast<uint8_t>(args.GetItem(1)->ToLong())
                                                                                  : CTextLayoutStyle::kUnlistedStyle;
    CLayoutStyleSheet* sheet = Sheet();
    uint16_t id = 0;
    // The tests run left to right, so AddTextStyle, the only one that changes the sheet, is
    // reached only with a sheet, a name within the limit and no clash. It returns 0 on success.
    if (sheet == nullptr || name.size() > kMaxNameLength || IsNameTaken(name, CLayoutStyleSheet::kAnyStyleId) ||
        sheet->AddTextStyle(record, name, &id, CLayoutStyleSheet::kAnyStyleId) != 0) {
        result.SetLong(failed);
        return;
    }
    StyleFormatEntry entry;
    auto* made = FindEntry(id, entry) ? new (std::nothrow) CStyleFormat(*this, entry, true) : nullptr;
    if (made == nullptr) {
        result.SetLong(failed);
        return;
    }
    // Adopting the reference before push_back means the item is released, not leaked, if the slot
    // list cannot grow.
    plat::ComPtr<kelto::CDispatchPart> ref = kelto::AdoptDispatch(made);
    try {
        slots_.push_back({made, std::move(ref)});
    } catch (const std::bad_alloc&) {
        result.SetLong(failed);
        return;
    }
    // Success is reported as 0 and failures as a code in the result, so the macro has to check the
    // value and fetch the new style through Item.
    result.SetLong(0);
}

}  // namespace vlk
