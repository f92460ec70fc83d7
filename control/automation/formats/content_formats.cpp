// The contents formats and their items (see content_formats.h).

#include "control/automation/formats/content_formats.h"

#include <cmath>
#include <limits>
#include <new>

#include "common/dispatch/part_list_enumerator.h"
#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Keeps the display settings of the contents levels and exposes them to macros. Make builds a
// collection with one item per level, or nothing at all; each item's puts and gets work on its own
// format_, and Formats gathers those records by level for the contents entries. The items hold a
// reference to their collection while the collection holds the items, so ReleaseItems has to run
// to let them go. The two free functions that come first are shared with the contents entries, for
// reading an Item index and for returning the application object.
int32_t CollectionItemIndex(CMacroArgs& args) {
    if (args.GetCount() == 0) return 0;
    CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    // The type is tested on the resolved value and nothing is converted: a double 2.0 or a string
    // "2" gives 0, which the Item methods turn into position -1 and so into no item.
    const uint32_t type = index.GetType();
    if (type != kelto::macro_type::kByte && type != kelto::macro_type::kShort && type != kelto::macro_type::kLong) {
        return 0;
    }
    return index.ToLong();
}

void StoreApplicationObject(CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> application = CVireonControl::GetApplicationObject();
    // The local pointer gives up its reference on return, so the result has to take one of its
    // own.
    if (application.Get() != nullptr) result.SetObject(application.Get(), kelto::macro_ref::kAddRef);
}

// ---- CContentFormat ----

int32_t CContentFormat::RightSpaceHundredths(double value) {
    // Digits past the second decimal are cut off toward zero, not rounded: 1.239 gives 123 and
    // -1.239 gives -123.
    const double hundredths = std::trunc(value * 100.0);
    // NaN fails both comparisons below and would otherwise reach the cast, which is undefined for
    // it.
    if (std::isnan(hundredths)) return 0;
    // Converting a double outside the int32_t range is undefined, so large values, infinities
    // included, are pinned to the nearest limit before the cast.
    if (hundredths >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (hundredths <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(hundredths);
}

void CContentFormat::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CContentFormat::GetParent(CMacroArgs&, CMacroValue& result) {
    if (parent_.Get() != nullptr) parent_->MakeSelfValue(result);
}
void CContentFormat::GetDisplayContent(CMacroArgs&, CMacroValue& result) { result.SetBool(format_.displayContent ? 1 : 0); }
void CContentFormat::PutDisplayContent(CMacroArgs& args, CMacroValue&) {
    format_.displayContent = args.GetPutValue()->ToBool();
}
void CContentFormat::GetPageNumberPosition(CMacroArgs&, CMacroValue& result) { result.SetLong(format_.pageNumberPosition); }
void CContentFormat::PutPageNumberPosition(CMacroArgs& args, CMacroValue&) {
    // The number is stored as converted, with no range check, so code that uses Formats can meet
    // any long here; the size and leader numbers are stored the same way.
    format_.pageNumberPosition = args.GetPutValue()->ToLong();
}
void CContentFormat::GetPageNumberSize(CMacroArgs&, CMacroValue& result) { result.SetLong(format_.pageNumberSize); }
void CContentFormat::PutPageNumberSize(CMacroArgs& args, CMacroValue&) {
    format_.pageNumberSize = args.GetPutValue()->ToLong();
}
// The space is held in whole hundredths: a put of 2.5 is stored as 250 and read back as 2.5.
void CContentFormat::GetRightSpace(CMacroArgs&, CMacroValue& result) { result.SetDouble(format_.rightSpace * 0.01); }
void CContentFormat::PutRightSpace(CMacroArgs& args, CMacroValue&) {
    format_.rightSpace = RightSpaceHundredths(args.GetPutValue()->ToDouble());
}
void CContentFormat::GetParagraphStyle(CMacroArgs&, CMacroValue& result) {
    kelto::CMacroString text;
    text.AppendChars(format_.paragraphStyle.data(), static_cast<uint32_t>(format_.paragraphStyle.size()));
    result.SetString(text);
}
void CContentFormat::PutParagraphStyle(CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString text;
    args.GetPutValue()->ToString(text);
    format_.paragraphStyle.assign(text.View());
}
void CContentFormat::GetLeaderKind(CMacroArgs&, CMacroValue& result) { result.SetLong(format_.leaderKind); }
void CContentFormat::PutLeaderKind(CMacroArgs& args, CMacroValue&) { format_.leaderKind = args.GetPutValue()->ToLong(); }
void CContentFormat::GetLeaderColor(CMacroArgs&, CMacroValue& result) { result.SetLong(format_.leaderColor); }
void CContentFormat::PutLeaderColor(CMacroArgs& args, CMacroValue&) { format_.leaderColor = args.GetPutValue()->ToLong(); }
void CContentFormat::GetLeaderPosition(CMacroArgs&, CMacroValue& result) { result.SetLong(format_.leaderPosition); }
void CContentFormat::PutLeaderPosition(CMacroArgs& args, CMacroValue&) {
    format_.leaderPosition = args.GetPutValue()->ToLong();
}

// ---- CContentFormats ----

plat::ComPtr<kelto::CDispatchPart> CContentFormats::Make(plat::ComPtr<kelto::CDispatchPart> parent,
                                                         CContentFormats*& made) {
    // Cleared first, so that after a failure the caller is not left with a pointer to an earlier
    // object.
    made = nullptr;
    auto* formats = new (std::nothrow) CContentFormats(std::move(parent));
    if (formats == nullptr) return {};
    plat::ComPtr<kelto::CDispatchPart> part = kelto::AdoptDispatch(formats);
    try {
        for (int32_t level = 0; level < contents_table::kLevels; ++level) {
            auto* item = new (std::nothrow) CContentFormat(part);
            if (item == nullptr) {
                // The items made so far each hold a reference to the collection. Returning without
                // this call would leave the ring intact and none of these objects would ever be
                // freed.
                formats->ReleaseItems();
                return {};
            }
            plat::ComPtr<kelto::CDispatchPart> adopted = kelto::AdoptDispatch(item);
            // items_ owns the item, and formats_ keeps a bare pointer to the same object at the
            // same index. Both lists must be filled and cleared together.
            formats->items_.push_back(adopted);
            formats->formats_.push_back(item);
        }
    } catch (const std::bad_alloc&) {
        formats->ReleaseItems();
        return {};
    }
    // Set only once all levels exist. The pointer carries no reference and is valid only as long
    // as the returned part, or another reference, keeps the object alive.
    made = formats;
    return part;
}

ContentsLevelFormats CContentFormats::Formats() const {
    ContentsLevelFormats formats{};
    // Both sizes bound the loop, so levels without an item keep their default values; after
    // ReleaseItems that is all of them.
    for (size_t level = 0; level < formats_.size() && level < formats.size(); ++level) formats[level] = formats_[level]->Format();
    return formats;
}

kelto::CDispatchPart* CContentFormats::GetItemAt(int32_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= items_.size()) return nullptr;
    return items_[static_cast<size_t>(position)].Get();
}

// The bare pointers go before the items that own their targets. Clearing items_ can drop the
// references the items held on this object, so the caller must hold one of its own until the call
// ends, as parent_ is still reset afterwards.
void CContentFormats::ReleaseItems() {
    formats_.clear();
    items_.clear();
    parent_.Reset();
}

void CContentFormats::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CContentFormats::GetParent(CMacroArgs&, CMacroValue& result) {
    if (parent_.Get() != nullptr) parent_->MakeSelfValue(result);
}
// Counts the items actually held, so it gives 0 once ReleaseItems has run.
void CContentFormats::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(items_.size())); }
void CContentFormats::Item(CMacroArgs& args, CMacroValue& result) {
    if (kelto::CDispatchPart* item = GetItemAt(CollectionItemIndex(args) - 1)) item->MakeSelfValue(result);
}
void CContentFormats::NewEnum(CMacroArgs&, CMacroValue& result) { kelto::CPartListEnumerator::StoreNew(items_, result); }

}  // namespace vlk
