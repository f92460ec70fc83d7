/*
 * Keeps the embedded items of a document and the sizes at which the frames show them. The document
 * holds a reference to each item it accepts; on deletion it takes the item out of its list first
 * and then lets it go. An item loads its object on demand and keeps two extents, the natural one
 * and the saved one that is shown, whose ratio is carried over when the object reports a new size.
 * A busy mark on the host keeps a frame that is resizing its object from being sized by that
 * object in turn.
 */
#include "control/frames/client_document.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/util/saturate.h"

namespace vlk {

CVireClientDoc::CVireClientDoc(IClientDocOwner* owner) : CVlClientDoc(owner) {}

CVireClientDoc::~CVireClientDoc() {
    // Done in this body because the object is still a CVireClientDoc here: items that reach back
    // through GetVireClientDoc find it, which they would not once the base destructor runs.
    DeleteAllItems();
}

bool CVireClientDoc::AddItem(std::unique_ptr<CVireClientItem> item) {
    // On a refusal the unique_ptr still owns the item and deletes it.
    if (item == nullptr || !CVlClientDoc::AddItem(item.get())) return false;
    static_cast<void>(item.release());  // the document holds the creator's reference now
    return true;
}

CVlClientItem* CVireClientDoc::CreateItem() {
    if (GetOwnerControl() == nullptr) return nullptr;
    std::unique_ptr<CVireClientItem> item;
    // An item the source has ready is used first. Without one, a new item is made with index -1,
    // which stands for no frame.
    if (frameItemSource_ != nullptr) item = frameItemSource_->TakeItemBeingCreated();
    if (item == nullptr) item.reset(new (std::nothrow) CVadFrameInfo(-1));
    // Taken before the move, which leaves item empty. If the allocation gave null, AddItem refuses
    // it and the answer is null.
    CVireClientItem* made = item.get();
    return AddItem(std::move(item)) ? made : nullptr;
}

CVireClientDoc* CVireClientItem::GetVireClientDoc() const {
    // Null when the item has no document or its document is of another class, so callers must test
    // it.
    return dynamic_cast<CVireClientDoc*>(GetDocument());
}

void CVireClientItem::SetDataDeferred() {
    // LoadObject fetches the data of an item without storage from the document's source storage
    // when the object is first needed.
    SetItemStorage(nullptr);
    SetDirty(false);
}

void CVireClientDoc::LetGo(plat::COleClientItem* item) {
    // A loaded object holds its item's site: it goes first, without saving, so that the item and
    // its object do not keep each other alive.
    if (auto* clientItem = dynamic_cast<CVlClientItem*>(item); clientItem != nullptr && clientItem->HasObject()) {
        clientItem->Release(plat::OLECLOSE_NOSAVE);
    }
    // Gives up the reference taken over in AddItem. The item may be destroyed by this call and
    // must not be used afterwards.
    item->ExternalRelease();
}

void CVireClientDoc::DeleteItemsFrom(int32_t first, bool keepDetached) {
    // The items are gathered first, so that removing them does not disturb the list being walked.
    // A negative first counts as 0, and one past the end deletes nothing.
    std::vector<plat::COleClientItem*> going;
    const auto items = Items();
    for (size_t position = static_cast<size_t>(std::max(first, 0)); position < items.size(); ++position) {
        const auto* frameItem = dynamic_cast<const CVadFrameInfo*>(items[position]);
        if (keepDetached && frameItem != nullptr && frameItem->IsDetached()) continue;
        going.push_back(items[position]);
    }
    // All leave the document before the first is let go, so code run by a destruction does not
    // find items that are about to go. With five items and first 2, those at 2, 3 and 4 are
    // removed and then let go as 4, 3, 2.
    for (plat::COleClientItem* item : going) static_cast<void>(RemoveItem(item));
    // The last first: an item's destruction may reach back into the document.
    while (!going.empty()) {
        plat::COleClientItem* item = going.back();
        going.pop_back();
        LetGo(item);
    }
}

void CVireClientDoc::DeleteItem(CVireClientItem* item) {
    // An item that is not in this document is not released, since no reference to it is held here.
    if (item == nullptr || !RemoveItem(item)) return;
    LetGo(item);
}

void CVireClientDoc::DeleteAllItems() {
    // An item's destruction may reach back into the document, which then holds only the
    // items still to go.
    while (CVlClientDoc::GetItemCount() > 0) {
        // The count is asked again on each pass, because letting an item go may itself change the
        // list.
        plat::COleClientItem* item = GetItemAt(CVlClientDoc::GetItemCount() - 1);
        static_cast<void>(RemoveItem(item));
        LetGo(item);
    }
}

CVadFrameInfo::CVadFrameInfo(int32_t frameIndex)
    : CVireClientItem(frameIndex),
      savedExtent_{kDefaultNaturalExtent, kDefaultNaturalExtent},
      iconData_(std::make_unique<CIconLabel>()) {}

CVadFrameInfo::~CVadFrameInfo() = default;

void CVadFrameInfo::SetDetached(bool detached) {
    detached_ = detached;
    // The object is closed but stays attached, so it need not be loaded again.
    if (detached && object_ != nullptr && object_->IsRunning()) object_->Close();
}

IFrameItemHost* CVadFrameInfo::GetHost() const {
    const CVireClientDoc* document = GetVireClientDoc();
    return document != nullptr ? document->GetItemHost() : nullptr;
}

void CVadFrameInfo::SizeFrameFromPresentation() {
    IFrameItemHost* host = GetHost();
    // The busy test ends the circle in which RecomposeToFrame sets the object's extent and the
    // object's report would size the frame again.
    if (host == nullptr || host->IsItemBusy() || GetFrameIndex() < 0) return;
    host->SizeFrameFromItem(GetFrameIndex(), savedExtent_);
}

void CVadFrameInfo::ScalePresentationToItemExtent() {
    const plat::gfx::Size reported = GetItemExtent();
    if (reported == naturalExtent_) return;
    // Must come before SetNaturalExtent, which overwrites the divisor. With a natural width of
    // 1000 shown at 500, a reported 2000 gives 2000 x 500 / 1000 = 1000, still half size.
    savedExtent_ = {ScaleExtentValue(reported.width, savedExtent_.width, naturalExtent_.width),
                    ScaleExtentValue(reported.height, savedExtent_.height, naturalExtent_.height)};
    SetNaturalExtent(reported);
    SizeFrameFromPresentation();
}

plat::gfx::Size CVadFrameInfo::GetNaturalExtent() const {
    plat::gfx::Size extent = naturalExtent_;
    if (object_ != nullptr) {
        // Width and height are judged apart: a 0 from the object leaves the stored value in that
        // direction.
        if (const std::optional<plat::gfx::Size> reported = object_->GetNaturalExtent()) {
            if (reported->width != 0) extent.width = reported->width;
            if (reported->height != 0) extent.height = reported->height;
        }
    }
    return extent;
}

void CVadFrameInfo::SetNaturalExtent(plat::gfx::Size extent) {
    // A given 0 keeps the old value, and the default steps in only where that is 0 too. So a
    // stored 0 x 800 given 0 x 0 becomes the default width and 800.
    const auto take = [](int32_t given, int32_t& kept) {
        if (given != 0) {
            kept = given;
        } else if (kept == 0) {
            kept = kDefaultNaturalExtent;
        }
    };
    take(extent.width, naturalExtent_.width);
    take(extent.height, naturalExtent_.height);
}

void CVadFrameInfo::ResetExtents() {
    plat::gfx::Size extent = GetItemExtent();
    // One missing direction replaces both, so a real width is never paired with a default height.
    if (extent.width == 0 || extent.height == 0) extent = {kDefaultNaturalExtent, kDefaultNaturalExtent};
    naturalExtent_ = extent;
    savedExtent_ = extent;
    storedOffset_ = {};
}

// Follows a size change made by the object itself. An item active in place, one whose record was
// read, an empty report and the extent it was given are passed over, as rescaling on these would
// alter the saved size wrongly.
void CVadFrameInfo::UpdateExtentsFromObject() {
    const plat::gfx::Size reported = GetItemExtent();
    // A size the frames gave the object themselves (a zoom or resize) is not the object's own.
    if (IsInPlaceActive() || recordRead_ || reported.width == 0 || reported.height == 0 || reported == GetGivenExtent()) {
        return;
    }
    ScalePresentationToItemExtent();
}

int32_t CVadFrameInfo::ScaleExtentValue(int32_t value, int32_t numerator, int32_t divisor) {
    // With no old size there is no ratio, so the value passes unchanged.
    if (divisor == 0) return value;
    // The product is signed; its division is unsigned, so a negative product leaves 31 bits.
    const auto product = static_cast<uint64_t>(int64_t{value} * numerator);
    const uint64_t quotient = product / static_cast<uint32_t>(divisor);
    // Fractions are dropped and large results are held at the top: 100 x 150 / 100 gives 150,
    // while INT32_MAX x 4 / 2 stays INT32_MAX.
    return quotient > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(quotient);
}

int32_t CVadFrameInfo::LoadObject() {
    if (object_ != nullptr) return 1;
    const CVireClientDoc* document = GetVireClientDoc();
    if (document == nullptr) return 0;
    // Storage the item already has is used as it is; the source storage is read only without it.
    if (!HasStorage() && !document->ReadItemData(*this, document->GetSourceStorage())) return 0;
    IEmbeddedObjectLoader* loader = document->GetObjectLoader();
    if (loader == nullptr) return 0;
    // The loader may answer null, so success is judged by object_ afterwards. Attaching also
    // clears what was cached from an earlier object.
    AttachObject(loader->LoadObject(*this));
    return object_ != nullptr ? 1 : 0;
}

bool CVadFrameInfo::IsOpenForSave() const {
    if (!HasStorage()) return false;
    const bool emptyExtent = savedExtent_.width == 0 || savedExtent_.height == 0;
    // Storage alone is not enough: the update flag must be set, or the item must have no server
    // class and a saved extent without a 0.
    return GetUpdateFlag() || (!HasServerClass() && !emptyExtent);
}

bool CVadFrameInfo::IsCopyBlocked() const {
    if (!HasObject()) return false;
    // An embedded object open in its server blocks the copy whatever its size; otherwise an empty
    // extent blocks it, except for a control.
    if (GetItemType() == kEmbeddedType && GetItemState() == kOpenState) return true;
    const bool emptyExtent = savedExtent_.width == 0 || savedExtent_.height == 0;
    return emptyExtent && !IsControl();
}

int32_t CVadFrameInfo::RecomposeToFrame(const plat::gfx::Rect& rect) {
    if (object_ == nullptr) return 0;
    // The subtraction is done in 64 bits because the sides may lie far apart: from -2000000000 to
    // 2000000000 is 4000000000, which is then refused. A width or height of 0 is let through.
    const int64_t width = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) return 0;
    const plat::gfx::Size extent{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    // While the object takes the extent the frame is not sized from it.
    IFrameItemHost* host = GetHost();
    if (host != nullptr) host->SetItemBusy(true);
    const bool taken = object_->SetExtent(extent);
    // Cleared before the result is tested, so a refused extent does not leave the host busy. The
    // saved extent changes only when the object took the new one.
    if (host != nullptr) host->SetItemBusy(false);
    if (!taken) return 0;
    savedExtent_ = extent;
    return 1;
}

void CVadFrameInfo::RescaleExtent(const plat::gfx::Rect& oldRect, const plat::gfx::Rect& newRect, int32_t mode) {
    // This also keeps the denominators below from being 0.
    if (oldRect.IsEmpty() || newRect.IsEmpty()) return;
    switch (mode) {
        case kRescaleMoveOrigin:
            // Only the shift of the corner counts here: an offset of 10 with left going from 100
            // to 130 becomes 40.
            storedOffset_ = {plat::SaturateInt32(int64_t{storedOffset_.x} + newRect.left - oldRect.left),
                             plat::SaturateInt32(int64_t{storedOffset_.y} + newRect.top - oldRect.top)};
            break;
        case kRescaleByWidth:
        case kRescaleBySmallerRatio: {
            int64_t numerator = newRect.Width();
            int64_t denominator = oldRect.Width();
            // Both lengths are positive and below 2^32, so the cross products fit unsigned.
            const auto product = [](int64_t a, int64_t b) {
                return static_cast<uint64_t>(a) * static_cast<uint64_t>(b);
            };
            // Compares the two ratios by cross products, without rounding. From 100 x 100 to 200 x
            // 150, 15000 is below 20000, so the height's ratio is taken and a saved 80 x 40
            // becomes 120 x 60; by width it would be 160 x 80.
            const bool heightSmaller =
                product(newRect.Height(), oldRect.Width()) < product(newRect.Width(), oldRect.Height());
            if (mode == kRescaleBySmallerRatio && heightSmaller) {
                numerator = newRect.Height();
                denominator = oldRect.Height();
            }
            savedExtent_ = {ScaleExtentValue(savedExtent_.width, plat::SaturateInt32(numerator), plat::SaturateInt32(denominator)),
                            ScaleExtentValue(savedExtent_.height, plat::SaturateInt32(numerator), plat::SaturateInt32(denominator))};
            break;
        }
        default:
            return;
    }
}

bool CVadFrameInfo::MapItemRects(const plat::gfx::Rect& frameRect, const IItemWindowMapping& window,
                                 plat::gfx::Rect& position, plat::gfx::Rect& clip) const {
    plat::gfx::Rect rect = frameRect;
    // The item keeps the frame's top left corner but takes its own saved size. If either direction
    // is not above 0, the frame's rectangle is used whole.
    if (savedExtent_.width > 0 && savedExtent_.height > 0) {
        rect.right = plat::SaturateInt32(int64_t{rect.left} + savedExtent_.width);
        rect.bottom = plat::SaturateInt32(int64_t{rect.top} + savedExtent_.height);
    }
    return window.MapToClient(rect, position, clip);
}

bool CVadFrameInfo::SyncItemRects(const plat::gfx::Rect& frameRect, const IItemWindowMapping& window) {
    if (!IsInPlaceActive()) return false;
    plat::gfx::Rect position;
    plat::gfx::Rect clip;
    // The position is recorded only after the rectangles were accepted, so a failure leaves the
    // recorded one as it was.
    if (!MapItemRects(frameRect, window, position, clip) || !SetItemRects(position, clip)) return false;
    SetItemPosition(position, clip);
    return true;
}

// Records the position without passing the rectangles on through SetItemRects, and so also works
// for an item that is not active in place.
bool CVadFrameInfo::PlaceItemRects(const plat::gfx::Rect& frameRect, const IItemWindowMapping& window) {
    plat::gfx::Rect position;
    plat::gfx::Rect clip;
    if (!MapItemRects(frameRect, window, position, clip)) return false;
    SetItemPosition(position, clip);
    return true;
}

void CVadFrameInfo::AttachObject(std::unique_ptr<IEmbeddedObject> object) {
    object_ = std::move(object);
    // The hit interface and the metrics belong to the object before, so they are forgotten and
    // asked for again when next needed. A null object detaches the present one.
    hitInterfaceAsked_ = false;
    hitInterface_.reset();
    metrics_ = {};
}

std::shared_ptr<IObjectHitQuery> CVadFrameInfo::GetHitInterface() {
    if (object_ == nullptr) return nullptr;
    // A flag marks the question as asked, because null is a possible answer; an object without the
    // interface is thus asked once, not at every hit test.
    if (!hitInterfaceAsked_) {
        hitInterface_ = object_->QueryHitInterface();
        hitInterfaceAsked_ = true;
    }
    return hitInterface_;
}

std::optional<plat::gfx::Rect> CVadFrameInfo::GetOutlineRect(const plat::gfx::Rect& band) {
    if (object_ == nullptr) return std::nullopt;
    return object_->GetOutlineRect(band, storedOffset_);
}

bool CVadFrameInfo::HasBaselineMetrics() const {
    // Without a loaded object the class decides, so the question does not force a load.
    return object_ != nullptr ? object_->HasBaselineMetrics() : HasClass(kEquation3Class);
}

int32_t CVadFrameInfo::GetBaselineMetrics(BaselineMetrics& out) {
    if (!metrics_.valid) {
        BaselineMetrics metrics;
        const bool read = object_ != nullptr ? object_->GetBaselineMetrics(metrics.m1, metrics.m2, metrics.m3)
                                             : ReadEquationMetrics(metrics);
        // A failure is not cached, so the next call tries again; out and the kept metrics stay
        // unchanged.
        if (!read) return 0;
        metrics.valid = true;
        metrics_ = metrics;
    }
    out = metrics_;
    return 1;
}

}  // namespace vlk
