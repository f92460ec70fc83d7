// The findings of the proofreading engine (see pelmo_checked_strings.h).

#include "control/automation/proofread/pelmo_checked_strings.h"

#include <algorithm>
#include <new>

#include "control/automation/proofread/pelmo_checked_string_item.h"
#include "control/automation/proofread/pelmo_focus.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/textstore/text_store.h"
#include "platform/text/code_page_932.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// ---- the item array ----

CPelmoCheckedStringItem* CPelmoItemArray::GetAt(int32_t handle) const {
    return handle >= 0 && handle < GetCount() ? slots_[static_cast<size_t>(handle)].item : nullptr;
}

bool CPelmoItemArray::SetAt(int32_t handle, plat::ComPtr<kelto::CDispatchPart> reference, CPelmoCheckedStringItem& item) {
    if (handle < 0 || handle >= kHandleLimit) return false;
    try {
        // Grows just far enough for the handle: storing at 5 in an empty array gives a count of 6,
        // with slots 0 to 4 empty.
        if (handle >= GetCount()) slots_.resize(static_cast<size_t>(handle) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Slot& slot = slots_[static_cast<size_t>(handle)];
    // The old item is detached before its reference is replaced below, since that may be the last
    // reference and destroy it.
    if (slot.item != nullptr) slot.item->Detach();
    slot.item = &item;
    slot.reference = std::move(reference);
    return true;
}

void CPelmoItemArray::RemoveAll() {
    // Taken out first: an item the host still holds outlives the array.
    std::vector<Slot> released;
    // After the swap the array already reads as empty while the items are detached. Their
    // references go when released ends, by which time none of them points back to the array.
    released.swap(slots_);
    for (Slot& slot : released) {
        if (slot.item != nullptr) slot.item->Detach();
    }
}

// ---- the collection ----

CPelmoCheckedStrings::CPelmoCheckedStrings(CVireonControl& control, CIPelmoIf& owner)
    : control_(control), live_(control), owner_(&owner), items_(*this) {}

// Destroying items_ runs RemoveAll, so an item the host still holds loses its pointer to the array
// before the array is gone.
CPelmoCheckedStrings::~CPelmoCheckedStrings() = default;

void CPelmoCheckedStrings::Detach() {
    // The items go while owner_ is still set; clearing it afterwards makes AddItem return at its
    // first test.
    items_.RemoveAll();
    owner_ = nullptr;
}

void CPelmoCheckedStrings::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(items_.GetCount()); }

void CPelmoCheckedStrings::CallAdd(CMacroArgs& args, CMacroValue&) {
    const int32_t handle = args.GetItem(0)->ToLong();
    // A length the host leaves out means no context on that side.
    const int32_t before = IsMissing(args, 1) ? 0 : args.GetItem(1)->ToLong();
    const int32_t after = IsMissing(args, 2) ? 0 : args.GetItem(2)->ToLong();
    AddItem(handle, before, after);
}

void CPelmoCheckedStrings::CallItem(CMacroArgs& args, CMacroValue& result) {
    CPelmoCheckedStringItem* item = items_.GetAt(args.GetItem(0)->ToLong());
    // The line below uses item unchecked and relies on this call not returning.
    if (item == nullptr) control_.ThrowIllegalCall(CIPelmoIf::kIllegalCall);
    result.SetObject(&item->DispatchPart(), kelto::macro_ref::kAddRef);
}

void CPelmoCheckedStrings::CallRedraw(CMacroArgs&, CMacroValue&) {
    for (int32_t handle = 0; handle < items_.GetCount(); ++handle) {
        // Empty slots are skipped, and an item that owes no redraw returns at once, so calling
        // this repeatedly costs little.
        if (CPelmoCheckedStringItem* item = items_.GetAt(handle)) item->Redraw();
    }
}

void CPelmoCheckedStrings::CallRemoveAll(CMacroArgs&, CMacroValue&) { items_.RemoveAll(); }

// Builds the span from two sources: the area and text come from the interface's current paragraph,
// the positions from its focus string. Everything is checked before a slot is touched, so a
// refused call leaves an item already under the handle as it was.
void CPelmoCheckedStrings::AddItem(int32_t handle, int32_t before, int32_t after) {
    if (owner_ == nullptr || handle < 0 || handle >= CPelmoItemArray::kHandleLimit) return;
    CPelmoParagraph* paragraph = owner_->GetParagraph();
    CPelmoFocusString* focus = owner_->GetFocus();
    if (paragraph == nullptr || focus == nullptr || !paragraph->IsComplete()) return;
    CPelmoTextRange range;
    range.areaKind = paragraph->GetRange().areaKind;
    range.textId = paragraph->GetRange().textId;
    range.start = focus->DocStart();
    // An empty span stands at its start (it is not a span whose text went).
    range.end = focus->GetLengthValue() > 0 ? focus->DocEnd() : range.start;
    range.set = 1;
    // The paragraph may have been walked before an edit: its positions must still lie in the text.
    const CTextStore* store = owner_->GetStore(range.textId);
    // The end may be at most one less than the store's count: with a count of 101, an end of 100
    // is accepted and 101 is not.
    if (store == nullptr || range.start < 0 || range.end < range.start || range.end > store->GetCount() - 1) return;
    // A request for 500 bytes becomes 127 and a negative one becomes 0.
    before = std::clamp(before, 0, kMaxContextBytes);
    after = std::clamp(after, 0, kMaxContextBytes);
    // Each side keeps the part next to the finding: the last bytes of the text before it and the
    // first bytes of the text after it.
    const std::u16string preceding = TrimByBytes(focus->GetPreceding(before), before, false);
    const std::u16string following = TrimByBytes(focus->GetFollowing(after), after, true);
    // Refilling keeps the same object, so a reference the host already holds shows the new finding
    // and the tracking goes on.
    if (CPelmoCheckedStringItem* held = items_.GetAt(handle)) {
        held->Fill(range, preceding, following);
        return;
    }
    auto* made = new (std::nothrow) CPelmoCheckedStringItem(control_, items_);
    if (made == nullptr) control_.ThrowOutOfMemory();
    // The reference is taken before Fill, so the new item is released if Fill leaves by an
    // exception.
    plat::ComPtr<kelto::CDispatchPart> reference = kelto::AdoptDispatch(made);
    made->Fill(range, preceding, following);
    // A slot that cannot be stored releases the new item with its reference.
    static_cast<void>(items_.SetAt(handle, std::move(reference), *made));
}

// Takes the text to code page 932, cuts it there and converts the rest back, so a character the
// code page lacks is changed even when nothing is cut. Take a one-byte a, a double-byte character
// and a one-byte b, four bytes in all, with n = 2. From the start the kept bytes are a and the
// first half of the pair, giving a and a space; from the end they are the second half and b,
// giving a space and b.
std::u16string CPelmoCheckedStrings::TrimByBytes(std::u16string_view text, int32_t n, bool fromStart) {
    std::string bytes = plat::Utf16ToCp932Lossy(text);
    // A negative n keeps nothing, and an n beyond the length keeps the whole text.
    const size_t keep = std::min(static_cast<size_t>(std::max(n, 0)), bytes.size());
    const size_t cut = fromStart ? keep : bytes.size() - keep;
    // Whole characters from the beginning: `at` passes the cut when one lies across it.
    size_t at = 0;
    while (at < cut) at += plat::IsCp932LeadByte(static_cast<uint8_t>(bytes[at])) && at + 1 < bytes.size() ? 2 : 1;
    // The walk has to start at the first byte because a second byte can have the value of a lead
    // byte, so the cut position alone does not tell. In the example above it goes 0, 1, 3 and
    // passes the cut at 2.
    const bool split = at > cut;
    std::string kept = fromStart ? bytes.substr(0, keep) : bytes.substr(cut);
    // The half character lies at the cut, which is the last kept byte when keeping the start and
    // the first when keeping the end. Overwriting it leaves the byte count as it was.
    if (split && !kept.empty()) (fromStart ? kept.back() : kept.front()) = ' ';
    return plat::Cp932ToUtf16(kept, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

}  // namespace vlk
