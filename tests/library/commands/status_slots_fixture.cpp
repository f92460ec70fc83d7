/*
 * One object plays the collection and every slot in it: a lookup or an insertion stores a slot
 * name in current_ and returns the object itself, and the caption and visibility members then act
 * on that name. A reference kept from an earlier lookup therefore follows the latest one, so
 * callers finish with one slot before they fetch another.
 */
#include "tests/library/commands/status_slots_fixture.h"

#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

// A missing argument reads as empty text, so an insertion with two arguments gets an empty
// caption.
std::u16string TextAt(const kelto::CMacroArgs& args, uint32_t index) {
    return index < args.GetCount() ? TextOf(kelto::Dereferenced(*args.GetItem(index))) : std::u16string();
}

}  // namespace

void CStatusSlotsFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    current_ = TextAt(args, 0);
    justInserted_ = false;
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CStatusSlotsFixture::InsertAfter(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    current_ = TextAt(args, 1);
    // Inserting a name that exists replaces its caption and hides it again.
    slots_[current_] = Slot{TextAt(args, 2), false};
    justInserted_ = true;
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CStatusSlotsFixture::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // operator[] creates an unknown slot on the spot, with an empty caption and hidden, instead of
    // failing.
    SetTextValue(result, slots_[current_].caption);
}

void CStatusSlotsFixture::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    slots_[current_].caption = TextOf(kelto::Dereferenced(*args.GetPutValue()));
}

void CStatusSlotsFixture::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(slots_[current_].visible ? 1 : 0);
}

void CStatusSlotsFixture::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Slot& slot = slots_[current_];
    slot.visible = kelto::Dereferenced(*args.GetPutValue()).ToBool();
    // The first visibility write after an insertion is stored but not logged, unless a lookup
    // through Item came between and cleared the flag.
    if (justInserted_) {
        justInserted_ = false;
        return;
    }
    log_.push_back(slot.visible ? u"SHOWSLOT " + current_ + u" " + slot.caption : u"HIDESLOT " + current_);
}

void CStatusSlotsFixture::Ignore(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CStatusSlotsFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test
