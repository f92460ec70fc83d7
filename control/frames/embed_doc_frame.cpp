/*
 * Answers hit tests, text wrapping, baseline and undo for a frame that shows an OLE object through
 * a borrowed item. Questions for the object go through GetOleItem, which loads it on demand, and
 * the answers about optional capabilities are remembered in state fields so that a missing one is
 * not asked for again. Where the object has no answer, hit tests and clipping fall back to the
 * base frame. For undo, this class pushes its own data and the base then adds the code record on
 * top, so a replay pops the data after the code is known.
 */
#include "control/frames/embed_doc_frame.h"

#include <algorithm>
#include <cstring>

#include "control/core/shell/undo_journal.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/frame_undo_records.h"

namespace vlk {

namespace {

// The right and bottom edges are outside: in a box from 0 to 100, x = 0 is a hit and x = 100 is
// not.
bool InEmbedFrame(const FramePoint& point, const FrameRect& local) {
    return point.x >= local.left && point.x < local.right && point.y >= local.top && point.y < local.bottom;
}

plat::gfx::Rect BandToGfxRect(const FrameRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Record 55: the item's saved extent and stored offset.
struct ItemExtentsRecord {
    // The struct goes to the journal as raw bytes in RecordExtentsUndo and comes back the same way
    // in RestoreExtents, so both must agree on its size and field order.
    int32_t savedCx;
    int32_t savedCy;
    int32_t offsetX;
    int32_t offsetY;
};
static_assert(sizeof(ItemExtentsRecord) == 16);

}  // namespace

// Takes back the count that CountIn added. It is done here because a virtual call from the base
// destructor would no longer reach this class's CountIn.
CEmbedDocFrame::~CEmbedDocFrame() {
    if (CDocFrameTable* table = CountingTable()) table->CountBoxFrame(kEmbeddedObject, -1);
}

void CEmbedDocFrame::CountIn(CDocFrameTable& table, int32_t delta) { table.CountBoxFrame(kEmbeddedObject, delta); }

// ---- link records ----

int32_t CEmbedDocFrame::HasLinkRecords() const {
    // The map and the source record do not count here, even when they are present.
    return hyperlink_.Address.IsSet() || hyperlink_.SubAddress.IsSet() ? 1 : 0;
}

void CEmbedDocFrame::UpdateLinkRecordFlags() {
    SetRecordFlags(kHyperlinkRecord, hyperlink_.IsPresent());
    SetRecordFlags(kClickableMapRecord, map_.IsPresent());
    SetRecordFlags(kSourceRecord, source_.IsPresent());
}

// ---- hit tests ----

int32_t CEmbedDocFrame::HitTestLink(const FramePoint& point, const char16_t*& address, const char16_t*& subAddress) {
    // While the object is being edited in place, its links do not answer.
    if (item_ != nullptr && item_->IsInPlaceActive()) return 0;
    const FrameRect local = GetLocalRect();
    if (!InEmbedFrame(point, local)) return 0;
    if (GetTextAlignAsDecoration() == 1) {
        // Stays true when HitOutline gives no answer, so the point is then judged by the frame's
        // box alone.
        bool inside = true;
        if (decoration_.HitOutline(local, {point.x, point.y}, inside) == 1 && !inside) return 0;
    }
    // The result is an optional, so this compares equal for a definite miss only. An object that
    // cannot tell gives nullopt, and the link test goes on.
    if (ObjectHitTest(point) == false) return 0;
    // The map takes precedence over the hyperlink: a point that misses its areas has no link at
    // all. The hyperlink is used beside a map only when the object cannot be loaded.
    if (map_.IsPresent()) {
        CVadFrameInfo* item = GetOleItem(true);
        if (item != nullptr) {
            std::u16string_view mapAddress;
            std::u16string_view mapSubAddress;
            if (map_.HitTest(item->GetNaturalExtent(), item->GetSavedExtent(), {point.x, point.y}, mapAddress,
                             mapSubAddress) == 0) {
                return 0;
            }
            // The pointers come from strings kept in the map record, not from the local views, so
            // they outlive this call but not the next hit on the map.
            address = map_.GetLastAddress().CStr();
            subAddress = map_.GetLastSubAddress().CStr();
            return 1;
        }
    }
    if (!hyperlink_.IsPresent()) return 0;
    address = hyperlink_.Address.CStr();
    subAddress = hyperlink_.SubAddress.CStr();
    return 1;
}

std::optional<bool> CEmbedDocFrame::ObjectHitTest(const FramePoint& point) const {
    CVadFrameInfo* item = GetOleItem(true);
    // A missing item is not remembered as unsupported, so a later call can still get an answer. A
    // missing hit interface is remembered.
    if (item == nullptr || hitInterfaceState_ == kUnsupported) return std::nullopt;
    const std::shared_ptr<IObjectHitQuery> hit = item->GetHitInterface();
    if (hit == nullptr) {
        hitInterfaceState_ = kUnsupported;
        return std::nullopt;
    }
    hitInterfaceState_ = kSupported;
    const plat::gfx::Size saved = item->GetSavedExtent();
    // The object is tested as if drawn from 0, 0 at its saved extent, in the same coordinates as
    // point.
    return hit->HitQuery({point.x, point.y}, {0, 0, saved.width, saved.height}) == 1;
}

bool CEmbedDocFrame::SupportsObjectHitTest() const {
    CVadFrameInfo* item = GetOleItem(true);
    return item != nullptr && item->GetHitInterface() != nullptr;
}

int32_t CEmbedDocFrame::HitTest(const FramePoint& point) const {
    if (IsNearBorder(point) == 1) return 1;
    if (GetType() == 0) return InEmbedFrame(point, GetLocalRect()) ? 1 : 0;
    const bool followsDecoration = GetTextAlignAsDecoration() == 1;
    // When text follows the decoration the object is not asked, and the empty result sends the
    // test to the base frame.
    const std::optional<bool> objectHit = followsDecoration ? std::nullopt : ObjectHitTest(point);
    if (!objectHit) return CDocFrame::HitTest(point);
    return *objectHit ? 1 : 0;
}

int32_t CEmbedDocFrame::ClipToShape(FrameRect& rect, const FrameRect& clip) const {
    if (GetTextAlignAsDecoration() == 1) return CDocFrame::ClipToShape(rect, clip);
    const FrameRect local = GetLocalRect();
    FrameRect overlap;
    // Without an overlap between the frame and the band there is nothing to clip, and rect keeps
    // its value.
    if (!IntersectFrameRects(local, clip, overlap)) return 0;
    if (const std::optional<FrameRect> outline = ObjectOutline(clip)) {
        FrameRect kept;
        // An outline that lies outside the frame is treated like none, and the base decides.
        if (IntersectFrameRects(*outline, local, kept)) {
            rect = kept;
            return 1;
        }
    }
    return CDocFrame::ClipToShape(rect, clip);
}

std::optional<FrameRect> CEmbedDocFrame::ObjectOutline(const FrameRect& band) const {
    // A known missing outline returns before GetOleItem, so the object is not loaded just to learn
    // it again.
    if (item_ == nullptr || outlineState_ == kUnsupported) return std::nullopt;
    CVadFrameInfo* item = GetOleItem(true);
    if (item == nullptr) return std::nullopt;
    if (outlineState_ == kNotAsked) outlineState_ = item->OffersOutline() ? kSupported : kUnsupported;
    if (outlineState_ != kSupported) return std::nullopt;
    const std::optional<plat::gfx::Rect> outline = item->GetOutlineRect(BandToGfxRect(band));
    if (!outline) return std::nullopt;
    return FrameRect{outline->left, outline->top, outline->right, outline->bottom};
}

// ---- baseline ----

int32_t CEmbedDocFrame::GetBaselineOffset(int32_t& out) {
    if (item_ == nullptr || baselineState_ == kUnsupported || GetType() != 0) return 0;
    // The item is asked whether it has metrics before GetOleItem loads the object, so an item
    // without them does not cause a load here.
    if (baselineState_ == kNotAsked) {
        baselineState_ = item_->HasBaselineMetrics() ? kSupported : kUnsupported;
        if (baselineState_ == kUnsupported) return 0;
    }
    CVadFrameInfo* item = GetOleItem(true);
    BaselineMetrics metrics;
    if (item == nullptr || item->GetBaselineMetrics(metrics) == 0) return 0;
    // Added in 64 bits, since three 32-bit values can overflow together.
    const int64_t total = int64_t{metrics.m1} + metrics.m2 + metrics.m3;
    // Metrics without height give no baseline.
    if (total == 0) return 0;
    const plat::gfx::Size saved = item->GetSavedExtent();
    const plat::gfx::Point offset = item->GetStoredOffset();
    // The share m2 / total of the saved height. With metrics 10, 30, 10 and a saved height of 200,
    // above is 120; a frame height of 500 and an offset y of 20 then give 500 + 120 - 20 - 200 =
    // 400.
    const int64_t above = int64_t{metrics.m2} * saved.height / total;
    const int64_t value = int64_t{GetHeight()} + above - offset.y - saved.height;
    out = static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
    return 1;
}

int32_t CEmbedDocFrame::GetBaselineOffsetIf(int32_t& out, int32_t mode) {
    if (item_ == nullptr) return 0;
    const bool flag = (item_->GetBaselineFlag() & 1) != 0;
    // A mode other than 0 and 1 passes whatever the flag says.
    if ((mode == 0 && flag) || (mode == 1 && !flag)) return 0;
    return GetBaselineOffset(out);
}

// ---- the OLE item ----

CVadFrameInfo* CEmbedDocFrame::GetOleItem(bool load) const {
    // Without load, the item is returned even when its object is not loaded, so such a caller must
    // not count on the object.
    if (item_ == nullptr || !load || item_->IsObjectLoaded()) return item_;
    if (itemLoadFailed_) return nullptr;
    // A load that the table forbids is not noted as a failure, so the next call may try again once
    // loading is allowed.
    if (const CDocFrameTable* table = GetTable(); table != nullptr && table->IsOleLoadAllowed() == 0) return nullptr;
    if (item_->LoadObject() == 1) return item_;
    itemLoadFailed_ = true;
    return nullptr;
}

void CEmbedDocFrame::SetOleItem(CVadFrameInfo* item) {
    item_ = item;
    if (item_ != nullptr) item_->SetUpdateFlag(true);
}

void CEmbedDocFrame::Place(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*d*/) {
    if (item_ != nullptr) item_->SetUpdateFlag(true);
}

// ---- the file ----

int32_t CEmbedDocFrame::Save(CFrameStreamSet& streams) {
    // The table is told before the stream is looked up, so the note stands even when the save then
    // fails.
    if (CDocFrameTable* table = GetTable()) table->SetHasEmbeddedObjects(1);
    plat::IStream* stream = streams.GetEmbedFrameStream();
    return stream != nullptr && decoration_.Write(stream) > 0 ? 1 : 0;
}

int32_t CEmbedDocFrame::Load(CFrameStreamSet& streams) {
    if (CDocFrameTable* table = GetTable()) table->SetHasEmbeddedObjects(1);
    plat::IStream* stream = streams.GetEmbedFrameStream();
    return stream != nullptr && decoration_.Read(stream) > 0 ? 1 : 0;
}

// ---- undo ----

int32_t CEmbedDocFrame::RecordUndo(uint32_t code) {
    CUndoJournal* journal = GetIndex() >= 0 ? RecordingJournal() : nullptr;
    // The base still marks the document modified when nothing records, so the call is passed on
    // rather than answered here.
    if (journal == nullptr) return CDocFrame::RecordUndo(code);
    int32_t pushed = 0;
    int32_t ok = 1;
    switch (code) {
        case undo_code::kFrameOleStateChanged:
            // Returns at once because RecordExtentsUndo adds the code record itself. Without an
            // item the extents are recorded as zeros, which keeps the data that RestoreExtents
            // pops in place.
            return item_ != nullptr ? RecordExtentsUndo(item_->GetSavedExtent(), item_->GetStoredOffset())
                                    : RecordExtentsUndo({}, {});
        case undo_code::kFrameOleItemChanged:
            // What is stored is the pointer, not the object. RestoreItem therefore checks it
            // against the client document before using it.
            ok = journal->AddDataRecord(&item_, sizeof item_);
            pushed = ok;
            break;
        case undo_code::kFrameHyperlinkChanged:
            ok = PushUndoData(*journal, hyperlink_, pushed);
            break;
        case undo_code::kFrameClickableMapChanged:
            ok = PushUndoData(*journal, map_, pushed);
            break;
        case undo_code::kFrameSourceChanged:
            ok = PushUndoData(*journal, source_, pushed);
            break;
        default:
            break;
    }
    // Reached also for codes without data of this class, with pushed still 0. On a failure the
    // loop below removes just what this call pushed.
    if (ok == 1 && CDocFrame::RecordUndo(code) == 1) return 1;
    for (; pushed > 0; --pushed) journal->DropLastRecord();
    return 0;
}

int32_t CEmbedDocFrame::RecordExtentsUndo(plat::gfx::Size saved, plat::gfx::Point offset) {
    CUndoJournal* journal = GetIndex() >= 0 ? RecordingJournal() : nullptr;
    if (journal == nullptr) return CDocFrame::RecordUndo(undo_code::kFrameOleStateChanged);
    const ItemExtentsRecord record{saved.width, saved.height, offset.x, offset.y};
    if (journal->AddDataRecord(&record, sizeof record) != 1) return 0;
    // The base method is named on purpose: a virtual call with this code would come back through
    // RecordUndo into this method without end.
    if (CDocFrame::RecordUndo(undo_code::kFrameOleStateChanged) == 1) return 1;
    journal->DropLastRecord();
    return 0;
}

int32_t CEmbedDocFrame::RestoreUndo(CUndoJournal& journal, uint32_t code) {
    switch (code) {
        case undo_code::kFrameOleStateChanged:
            return RestoreExtents(journal);
        case undo_code::kFrameOleItemChanged:
            return RestoreItem(journal);
        case undo_code::kFrameHyperlinkChanged:
            // The present record is stored before the old one replaces it. If storing fails,
            // nothing is popped and the restore reports 0.
            return RecordUndo(code) == 1 ? PopUndoData(journal, hyperlink_) : 0;
        case undo_code::kFrameClickableMapChanged:
            return RecordUndo(code) == 1 ? PopUndoData(journal, map_) : 0;
        case undo_code::kFrameSourceChanged:
            return RecordUndo(code) == 1 ? PopUndoData(journal, source_) : 0;
        default:
            return CDocFrame::RestoreUndo(journal, code);
    }
}

int32_t CEmbedDocFrame::RestoreExtents(CUndoJournal& journal) {
    ItemExtentsRecord record{};
    if (!PopFrameUndoData(journal, record)) return 0;
    // The data has been popped even when there is no item to take it, so the records below it stay
    // in step.
    if (item_ != nullptr) item_->SetExtents({record.savedCx, record.savedCy}, {record.offsetX, record.offsetY});
    return 1;
}

int32_t CEmbedDocFrame::RestoreItem(CUndoJournal& journal) {
    CVadFrameInfo* item = nullptr;
    if (!PopFrameUndoData(journal, item)) return 0;
    // A null pointer was recorded by a frame without an item; the frame is left as it is.
    if (item == nullptr) return 1;
    // Only an item the client document still holds is taken back.
    CDocFrameTable* table = GetTable();
    CVireClientDoc* document = table != nullptr ? table->GetClientDocument() : nullptr;
    if (document == nullptr || !document->HoldsItem(item)) return 0;
    // Undoes what ReleaseItemAndRecords did to the item: it is attached again under this frame's
    // index, then marked for repositioning and update.
    item_ = item;
    item->SetDetached(false);
    item->SetFrameId(GetIndex());
    item->SetRepositionFlag(true);
    item->SetUpdateFlag(true);
    return 1;
}

void CEmbedDocFrame::Detach() {
    // The base goes first, so the properties and decoration are recorded ahead of the item and the
    // link records.
    CDocFrame::Detach();
    ReleaseItemAndRecords();
}

void CEmbedDocFrame::Discard() { ReleaseItemAndRecords(); }

void CEmbedDocFrame::ReleaseItemAndRecords() {
    // A failed record clears the journal; the frame goes all the same.
    if (item_ != nullptr) {
        // Must come before item_ is cleared, because RecordUndo stores the value item_ has at that
        // moment. The item itself is not destroyed.
        static_cast<void>(RecordUndo(undo_code::kFrameOleItemChanged));
        CVadFrameInfo* item = item_;
        item_ = nullptr;
        item->SetFrameId(-1);
        item->SetDetached(true);
    }
    if (hyperlink_.IsPresent()) static_cast<void>(RecordUndo(undo_code::kFrameHyperlinkChanged));
    if (map_.IsPresent()) static_cast<void>(RecordUndo(undo_code::kFrameClickableMapChanged));
    if (source_.IsPresent()) static_cast<void>(RecordUndo(undo_code::kFrameSourceChanged));
}

}  // namespace vlk
