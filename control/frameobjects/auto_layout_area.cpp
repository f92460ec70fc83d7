// IAutoLayoutArea and IAutoLayoutFrames (see auto_layout_objects.h).

#include <new>

#include "common/dispatch/macro_enum.h"
#include "common/macro_string.h"
#include "control/core/shell/wait_guidance.h"
#include "control/frameobjects/auto_layout_codes.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/frameobjects/postcard_layout.h"

namespace vlk {

namespace {

// Gives macros one postcard area and the collection of its slots. CAlArea holds its record through
// a weak pointer, so the properties that use the record lock it first and do nothing once the area
// has gone. The slot collection is made on the first request, with one CAlFrame for each slot in
// record order; that shared order is what lets a position in the record pick an object. Putting a
// mode runs a layout or a font update instead of storing a value. CallDelete first takes records
// out of the area list and then passes its own object to the owner's deleted objects.
constexpr int16_t kLayOut = 2;
constexpr int16_t kFontsOnly = 3;

// The enumerator of an area's slots: the slot objects in order.
class CAlFramesEnumerator final : public kelto::CMacroEnumerator {
public:
    CAlFramesEnumerator(CAlFrames& frames, size_t position)
        : frames_(frames), reference_(frames.GetDispatch()), position_(position) {}

protected:
    bool NextElement(kelto::CMacroValue& out) override {
        // Asks the collection afresh at each step. A null object, as after the last slot, ends the
        // walk and leaves the position where it is.
        const plat::ComPtr<kelto::CDispatchPart> slot = frames_.GetObjectAt(position_);
        if (slot.Get() == nullptr) return false;
        out.SetObject(slot.Get(), kelto::macro_ref::kAddRef);
        ++position_;
        return true;
    }
    uint32_t SkipElements(uint32_t count) override {
        uint32_t passed = 0;
        // Stops at the end of the collection, so fewer may be passed than asked: with 5 slots and
        // position 3, a count of 4 passes 2 and leaves position 5.
        while (passed < count && position_ < frames_.GetObjectCount()) {
            ++position_;
            ++passed;
        }
        return passed;
    }
    void ResetPosition() override { position_ = 0; }
    kelto::CMacroEnumerator* CloneEnumerator() override {
        // The copy goes on from the current position and takes its own reference to the
        // collection, so either walk can end first. It is null when memory runs out.
        return new (std::nothrow) CAlFramesEnumerator(frames_, position_);
    }

private:
    CAlFrames& frames_;
    plat::ComPtr<kelto::CDispatchPart> reference_;  // keeps the collection while the walk lasts
    size_t position_;
};

}  // namespace

void CAlArea::GetPlaceholder(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CAlArea::GetAutoLayoutBoxesProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const std::shared_ptr<CAlAreaRecord> record = record_.lock();
    if (record == nullptr) return;
    // Built once and kept, so later reads give the same collection. Its slot objects are those the
    // record had at the first read.
    if (frames_.Get() == nullptr) {
        auto* made = new (std::nothrow) CAlFrames(document_, record);
        if (made == nullptr) return;
        frames_ = kelto::AdoptDispatch(made);
    }
    result.SetObject(frames_.Get(), kelto::macro_ref::kAddRef);
}

void CAlArea::GetNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) {
        // The look-up returns a view, which promises no terminator, so it is copied into a string
        // before c_str. An area without a known type reads as an empty name.
        result.SetString(kelto::CMacroString::ConstructFromWide(std::u16string(LookUpAutoLayoutName(record->type)).c_str()));
    }
}

void CAlArea::PutNameProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroString name;
    args.GetPutValue()->ToString(name);
    // A name that the code table lacks stores -1, which later sends CallDelete into its branch for
    // a single area. Only the type changes here; the slots are left as they are.
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) record->type = LookUpAutoLayoutCode(name.View());
}

void CAlArea::GetObjectTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) result.SetShort(record->objectType);
}

void CAlArea::GetTopProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) result.SetDouble(record->rect.top);
}

void CAlArea::PutTopProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double value = args.GetPutValue()->ToDouble();
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) record->rect.top = value;
}

void CAlArea::GetLeftProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) result.SetDouble(record->rect.left);
}

void CAlArea::PutLeftProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double value = args.GetPutValue()->ToDouble();
    // Moves the left edge alone. With left 10 and right 60, putting 20 leaves right at 60 and the
    // width reads 40, so a caller that sets both puts left before width. Top and height behave
    // alike.
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) record->rect.left = value;
}

void CAlArea::GetPageProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) result.SetLong(record->page);
}

void CAlArea::PutPageProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const int32_t value = args.GetPutValue()->ToLong();
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) record->page = value;
}

void CAlArea::GetWidthProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) result.SetDouble(record->rect.right - record->rect.left);
}

void CAlArea::PutWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double value = args.GetPutValue()->ToDouble();
    // Width is not stored but kept as the right edge, measured from the current left: left 20 and
    // width 50 give right 70.
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) record->rect.right = record->rect.left + value;
}

void CAlArea::GetHeightProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) result.SetDouble(record->rect.bottom - record->rect.top);
}

void CAlArea::PutHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const double value = args.GetPutValue()->ToDouble();
    if (const std::shared_ptr<CAlAreaRecord> record = record_.lock()) record->rect.bottom = record->rect.top + value;
}

// The mode is a command and is not kept, so this reads 1 whatever was put.
void CAlArea::GetModeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(1); }

void CAlArea::PutModeProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::shared_ptr<AlDocument> document = document_.lock();
    if (document == nullptr || document->control == nullptr) return;
    // Lives until the method returns and so spans either kind of work. It is made before the mode
    // is read, hence also for a mode that does nothing.
    CWaitGuidance guidance(*document->control);
    const int16_t mode = args.GetPutValue()->ToShort();
    const std::shared_ptr<CAlAreaRecord> record = record_.lock();
    if (record == nullptr || areas_ == nullptr) return;
    if (mode == kLayOut && !record->frames.empty()) {
        static_cast<void>(LayOutPostcardArea(*document, *record, areas_->GetCardKind()));
    } else if (mode == kFontsOnly) {
        UpdatePostcardFonts(*document, *record);
    }
}

void CAlArea::CallDelete(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Set ahead of the checks, so an area whose record has already gone reports success too.
    result.SetBool(1);
    const std::shared_ptr<CAlAreaRecord> record = record_.lock();
    if (record == nullptr || areas_ == nullptr) return;
    CAlAreaList& list = areas_->GetList();
    if (record->type == al_code::kNone) {
        // No frames are named after an area without a type: it takes only itself.
        list.RemoveArea(record);
    } else {
        bool hadSlots = false;
        // Takes out the areas of this type, not just this one. The returned records live as long
        // as the loop, and the local record keeps the type readable after it.
        for (const std::shared_ptr<CAlAreaRecord>& removed : list.RemoveAreas(record->type)) {
            hadSlots = hadSlots || !removed->frames.empty();
        }
        const std::shared_ptr<AlDocument> document = document_.lock();
        if (hadSlots && document != nullptr) DeletePostcardFrames(*document, record->type, -1, -1);
    }
    // Comes last and moves the reference instead of dropping it, since this object is still
    // running its own method. The owner lets it go at the next CallAdd or in Detach.
    areas_->MoveToDeleted(*this);
}

CAlFrames::CAlFrames(std::weak_ptr<AlDocument> document, const std::shared_ptr<CAlAreaRecord>& record) : record_(record) {
    // The objects must follow the order of the record's slots, because CallItem uses a slot's
    // place in the record as the place of its object. If memory runs out, the collection stays
    // shorter.
    for (size_t slot = 0; slot < record->frames.size(); ++slot) {
        auto* made = new (std::nothrow) CAlFrame(document, record, slot);
        if (made == nullptr) return;
        objects_.push_back(kelto::AdoptDispatch(made));
    }
}

void CAlFrames::GetPlaceholder(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CAlFrames::GetCountProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const std::shared_ptr<CAlAreaRecord> record = record_.lock();
    result.SetLong(record != nullptr ? static_cast<int32_t>(record->frames.size()) : 0);
}

void CAlFrames::CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::shared_ptr<CAlAreaRecord> record = record_.lock();
    if (record == nullptr) return;
    kelto::CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    const uint32_t type = index.GetType();
    const CAlFrameRecord* slot = nullptr;
    // A number picks by index and a string by slot name; a value of another type finds nothing and
    // leaves the result untouched.
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        slot = record->FindFrameAt(index.ToLong());
    } else if (type == kelto::macro_type::kString) {
        kelto::CMacroString name;
        index.ToString(name);
        slot = record->FindFrameByType(LookUpAutoLayoutCode(name.View()));
    }
    if (slot == nullptr) return;
    // Turns the found slot's address into its index, which is valid only because the slot lies
    // inside the record's own contiguous array.
    const auto position = static_cast<size_t>(slot - record->frames.data());
    if (const plat::ComPtr<kelto::CDispatchPart> object = GetObjectAt(position); object.Get() != nullptr) {
        result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
    }
}

void CAlFrames::CallNewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CAlFramesEnumerator(*this, 0);
    if (enumerator == nullptr) return;
    // The result takes over the reference the new enumerator starts with, so none is released
    // here.
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

}  // namespace vlk
