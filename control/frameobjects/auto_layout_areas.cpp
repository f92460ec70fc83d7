// IAutoLayoutAreas and the "AutoLayout" stream (see auto_layout_objects.h).

#include <new>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/auto_layout_codes.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/links/link_stream_io.h"
#include "control/styles/font_table.h"
#include "control/styles/special_font_names.h"

namespace vlk {

namespace {

// An argument the caller left out: beyond the count, or empty.
bool IsMissing(const kelto::CMacroArgs& args, uint32_t index) {
    // Keeps a list of postcard areas, the macro objects that stand for them and their stored form
    // in step. CallAdd and ApplyStored both go through AddAreaObject, which makes a record in the
    // list and then a CAlArea bound to it. Live objects sit in one vector, and deleted ones wait
    // in a second until the next CallAdd or Detach. The shared AlDocument is owned here and only
    // locked by the areas and frames, so resetting it in Detach cuts them off from the control and
    // fonts. The status bits are also mirrored into two flags of the control.
    return index >= args.GetCount() || kelto::IsEmptyValue(*args.GetItem(index));
}

// The area object a held part belongs to.
CAlArea* AreaOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    // Yields null for an empty part or one whose outer object is of another class, so callers test
    // the result.
    return part.Get() != nullptr ? dynamic_cast<CAlArea*>(kelto::GetOuterObject(*part)) : nullptr;
}

// The font id a loaded slot's font name stands for: a special name's, a table font's, else -1.
int16_t StoredFontId(const CFontTable* fonts, const std::u16string& name) {
    // Special names come first and need no table, so they resolve even when the font table is
    // absent.
    if (const std::optional<int16_t> special = SpecialFontId(name)) return *special;
    int16_t id = -1;
    if (fonts == nullptr || name.empty()) return -1;
    if (fonts->FindByKey(name, id)) return id;
    // The name may itself be a table key; only when it is not, a key is composed from it with an
    // empty second part and tried.
    CWString key;
    CFontTable::ComposeKey(name, u"", key);
    return fonts->FindByKey(key.View(), id) ? id : int16_t{-1};
}

}  // namespace

// Starts with card kind 302. The document holds plain pointers to the control and the font table,
// so Detach has to run before either goes away.
CAlAreas::CAlAreas(CVireonControl* control, CFrameController* frames, CFontTable* fonts)
    : document_(std::make_shared<AlDocument>(AlDocument{control, frames, fonts})), list_(al_code::kPlainCard) {}

CAlAreas::~CAlAreas() { Detach(); }

// Records go first, then the document, then the objects. Each object is unbound before its
// reference is dropped, because a macro may still hold it after this collection has gone. A second
// run, as from the destructor, finds nothing left to do.
void CAlAreas::Detach() {
    static_cast<void>(list_.RemoveAreas(al_code::kNone));
    document_.reset();
    for (auto* objects : {&areaObjects_, &deletedObjects_}) {
        for (const plat::ComPtr<kelto::CDispatchPart>& part : *objects) {
            if (auto* area = AreaOf(part)) area->Unbind();
        }
        objects->clear();
    }
}

// Leaves at most one of the two flags set, with the postcard bit winning over the merge bit.
// Disabling clears both flags but not status_, so enabling again restores the flag from the kept
// bits.
void CAlAreas::FollowStatusFlags(bool enabled) {
    CVireonControl* control = document_ != nullptr ? document_->control : nullptr;
    if (control == nullptr) return;
    if (enabled && (status_ & kStatusPostcard) != 0) {
        control->ClearStatusFlag(kPostcardMergeFlag);
        control->SetStatusFlag(kPostcardFlag);
    } else if (enabled && (status_ & kStatusMerge) != 0) {
        control->ClearStatusFlag(kPostcardFlag);
        control->SetStatusFlag(kPostcardMergeFlag);
    } else {
        control->ClearStatusFlag(kPostcardFlag);
        control->ClearStatusFlag(kPostcardMergeFlag);
    }
}

void CAlAreas::SetStatus(uint32_t value) {
    // Kept even when there is no control, so the value can still be read back and written to the
    // stream.
    status_ = value;
    CVireonControl* control = document_ != nullptr ? document_->control : nullptr;
    if (control == nullptr) return;
    // With both bits given, only the postcard flag ends up set. The other flag is cleared first,
    // so the two are not on together in between.
    if ((status_ & kStatusPostcard) != 0) {
        control->ClearStatusFlag(kPostcardMergeFlag);
        control->SetStatusFlag(kPostcardFlag);
        return;
    }
    control->ClearStatusFlag(kPostcardFlag);
    if ((status_ & kStatusMerge) != 0) {
        control->SetStatusFlag(kPostcardMergeFlag);
    } else {
        control->ClearStatusFlag(kPostcardMergeFlag);
    }
}

// The returned pointer is borrowed: areaObjects_ holds the reference. Null means that the
// collection is detached, the list took no record or memory ran out, and in each case nothing
// stays behind.
CAlArea* CAlAreas::AddAreaObject(const AlAreaDescription& description) {
    if (document_ == nullptr) return nullptr;
    std::shared_ptr<CAlAreaRecord> record = list_.AddArea(description);
    if (record == nullptr) return nullptr;
    auto* area = new (std::nothrow) CAlArea(*this, document_, record);
    plat::ComPtr<kelto::CDispatchPart> part = area != nullptr ? kelto::AdoptDispatch(area) : nullptr;
    if (part.Get() == nullptr) {
        // Without its object the record could never be reached: it goes again.
        list_.RemoveArea(record);
        return nullptr;
    }
    areaObjects_.push_back(std::move(part));
    return area;
}

void CAlAreas::MoveToDeleted(CAlArea& area) {
    for (auto at = areaObjects_.begin(); at != areaObjects_.end(); ++at) {
        if (AreaOf(*at) != &area) continue;
        // The reference is moved across before the empty entry is erased, so the count cannot
        // reach zero while the area is inside its own CallDelete. The erase invalidates the
        // iterator, hence the return right after.
        deletedObjects_.push_back(std::move(*at));
        areaObjects_.erase(at);
        return;
    }
}

void CAlAreas::GetPlaceholder(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CAlAreas::GetCountProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(list_.GetCount()));
}

void CAlAreas::GetTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const int32_t kind = list_.GetCardKind();
    // Kinds 301 to 307 read as 1 to 7, so 302 gives 2; a kind outside that range reads as -1.
    const bool known = kind >= al_code::kFirstCard && kind <= al_code::kLastCard;
    result.SetShort(known ? kind - al_code::kFirstCard + 1 : -1);
}

void CAlAreas::PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroValue value;
    // The value being put is the last argument.
    args.GetItemResolved(&value, args.GetCount() > 0 ? args.GetCount() - 1u : 0u, kelto::macro_tag::kResolveAll);
    int32_t kind = al_code::kNone;
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        const int32_t number = value.ToLong();
        // The inverse of GetTypeProp: 3 becomes 301 + 3 - 1 = 303. The bound 7 is the number of
        // card kinds and has to follow kFirstCard and kLastCard.
        if (number >= 1 && number <= 7) kind = al_code::kFirstCard + number - 1;
    } else if (type == kelto::macro_type::kString) {
        kelto::CMacroString name;
        value.ToString(name);
        kind = LookUpAutoLayoutCode(name.View());
    }
    // Also catches a name that is in the table but belongs to a slot or an area, such as code 207.
    // The kind then becomes -1.
    if (kind < al_code::kFirstCard || kind > al_code::kLastCard) {
        list_.SetCardKind(al_code::kNone);
        return;
    }
    static_cast<void>(list_.ApplyCardKind(kind));
}

void CAlAreas::GetStatusProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // While disabled the status reads 0, though the stored bits remain.
    result.SetShort(statusEnable_ != 0 ? static_cast<int16_t>(status_) : 0);
}

void CAlAreas::PutStatusProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Goes through uint16_t so that a negative short is not sign-extended: -1 becomes 65535 and
    // leaves the upper 16 bits clear.
    SetStatus(static_cast<uint32_t>(static_cast<uint16_t>(args.GetPutValue()->ToShort())));
}

void CAlAreas::GetStatusEnableProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetShort(static_cast<int16_t>(statusEnable_));
}

void CAlAreas::PutStatusEnableProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    statusEnable_ = args.GetPutValue()->ToShort();
    FollowStatusFlags(statusEnable_ != 0);
}

void CAlAreas::GetCurrentRecordProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(currentRecord_); }

void CAlAreas::PutCurrentRecordProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    currentRecord_ = args.GetPutValue()->ToLong();
}

void CAlAreas::CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    std::shared_ptr<CAlAreaRecord> record;
    const uint32_t type = index.GetType();
    if (type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        record = list_.FindAreaAt(index.ToLong());
    } else if (type == kelto::macro_type::kString) {
        kelto::CMacroString name;
        index.ToString(name);
        record = list_.FindAreaByType(LookUpAutoLayoutCode(name.View()));
    }
    if (record == nullptr) return;
    // The list yields a record, but macros need its object, so the live objects are searched for
    // the one bound to that same record.
    for (const plat::ComPtr<kelto::CDispatchPart>& part : areaObjects_) {
        const auto* area = AreaOf(part);
        if (area != nullptr && area->GetRecord() == record) {
            result.SetObject(part.Get(), kelto::macro_ref::kAddRef);
            return;
        }
    }
}

void CAlAreas::CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Lets go of areas deleted earlier; their own CallDelete has kept them only until now.
    deletedObjects_.clear();
    uint32_t given = args.GetCount();
    while (given > 0 && IsMissing(args, given - 1)) --given;
    // Counted after trailing gaps are cut: a name, a page and four empty arguments count as 2.
    // Other counts add nothing and leave the result unset.
    if (given != 1 && given != 2 && given != 6) return;
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    AlAreaDescription description;
    description.type = LookUpAutoLayoutCode(name.View());
    description.page = IsMissing(args, 1) ? 1 : args.GetItem(1)->ToLong();
    bool fromDefault = given != 6;
    // A gap among the four measures discards the rest of them too, so a rectangle is either wholly
    // given or wholly the default.
    for (uint32_t i = 2; i < 6 && !fromDefault; ++i) fromDefault = IsMissing(args, i);
    if (fromDefault) {
        const std::optional<AlRect> rect = list_.DefaultRect(description.type);
        // A type without a default rectangle adds no area.
        if (!rect) return;
        description.left = rect->left;
        description.top = rect->top;
        description.width = rect->right - rect->left;
        description.height = rect->bottom - rect->top;
        // The object type records where the rectangle came from: 0x8000 for the default, 0x8001
        // for given measures. As a signed short these read as -32768 and -32767.
        description.objectType = static_cast<int16_t>(0x8000);
    } else {
        description.left = args.GetItem(2)->ToDouble();
        description.top = args.GetItem(3)->ToDouble();
        description.width = args.GetItem(4)->ToDouble();
        description.height = args.GetItem(5)->ToDouble();
        description.objectType = static_cast<int16_t>(0x8001);
    }
    if (CAlArea* area = AddAreaObject(description)) result.SetObject(&area->DispatchPart(), kelto::macro_ref::kAddRef);
}

int32_t CAlAreas::WriteStream(plat::IStorage* storage) const {
    // A status of 0 removes the stream, even if the list still has areas; a failed removal is
    // reported as a write failure.
    if (status_ == 0) {
        return RemoveLinkStream(storage, kAutoLayoutStreamName) == al_stream::kOk ? al_stream::kOk
                                                                                  : al_stream::kWriteFailed;
    }
    return WriteWholeLinkStream(storage, kAutoLayoutStreamName,
                                EncodeAutoLayout(list_, status_, static_cast<uint32_t>(statusEnable_), currentRecord_));
}

int32_t CAlAreas::ReadStream(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (ReadWholeLinkStream(stream, bytes) != al_stream::kOk) return al_stream::kReadFailed;
    // Decoded into a local first, so a stream that cannot be read or decoded leaves the collection
    // unchanged.
    AlStoredLayout stored;
    if (const int32_t read = DecodeAutoLayout(bytes, stored); read != al_stream::kOk) return read;
    ApplyStored(stored);
    return al_stream::kOk;
}

// Adds to the areas already there and does not clear them. The record number is taken over only if
// the list accepts the stored card kind.
void CAlAreas::ApplyStored(const AlStoredLayout& stored) {
    if (list_.ApplyCardKind(stored.cardKind)) currentRecord_ = stored.currentRecord;
    const CFontTable* fonts = document_ != nullptr ? document_->fonts : nullptr;
    for (const AlStoredArea& block : stored.areas) {
        // The braces fill the members in declaration order, so this line depends on the layout of
        // AlAreaDescription.
        AlAreaDescription description{block.type, block.left, block.top, block.width, block.height, block.page, 0};
        CAlArea* area = AddAreaObject(description);
        // Ends the load at the first area that cannot be made; those added before it stay.
        if (area == nullptr) return;
        const std::shared_ptr<CAlAreaRecord> record = area->GetRecord();
        for (const AlStoredFrame& frame : block.frames) {
            // The new record brings its own slots, and stored frames only fill them by type. A
            // stored type without a slot is passed over.
            CAlFrameRecord* slot = record->FindFrameByType(frame.type);
            if (slot == nullptr) continue;
            slot->text = frame.text;
            for (size_t font = 0; font < slot->fontNames.size(); ++font) {
                // Cut before the look-up, so the id belongs to the name that is kept. Ids are
                // worked out anew against this document's fonts, with -1 for a name not found.
                slot->fontNames[font] = frame.fontNames[font].substr(0, CAlFrameRecord::kFontNameUnits);
                slot->fontIds[font] = StoredFontId(fonts, slot->fontNames[font]);
            }
        }
    }
}

}  // namespace vlk
