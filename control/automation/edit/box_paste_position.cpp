// The box-paste position object: the clipboard box's size, and the box shown at the caret.

#include "control/automation/edit/box_paste_position.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "control/areas/text_area_context.h"
#include "platform/util/saturate.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_access.h"
#include "control/editing/text_pos_geometry.h"
#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/tiles/control_panes.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/hresult.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "platform/win/clipboard.h"

namespace vlk {

namespace {

// Counted in 16-bit units, so a whole record is 20 bytes.
constexpr size_t kRecordUnits = 10;
constexpr size_t kColumnsUnit = 7;
constexpr size_t kLinesUnit = 6;
constexpr int32_t kDraftScreen = 0;

struct SizeSource {
    const char16_t* format;
    const char16_t* stream;
};
// The order is the preference: the first format on offer is the only one tried, and a failure in
// it does not fall back to the second. Each stream name belongs to its own format and is looked up
// as spelled here.
constexpr std::array<SizeSource, 2> kSources{{{u"VLSnapShot32", u"PasteProperty"}, {u"VLSnapShot", u"PastePropaties"}}};

// The byte offset is twice the unit, so unit 7 is bytes 14 and 15, and the bytes 01 02 give 258.
// The load is unsigned, so sizes run from 0 to 65535. There is no bounds check: the caller must
// have checked the record's length.
int32_t UnitAt(std::span<const uint8_t> record, size_t unit) {
    return plat::LoadBig<uint16_t>(record.data() + 2 * unit);
}

}  // namespace

CBoxPastePosition::CBoxPastePosition(CEditPublic& root) : root_(root) {}

// Stop reaches the tracker list through root_, so root_ must outlive this object.
CBoxPastePosition::~CBoxPastePosition() { Stop(); }

std::optional<CBoxPasteSize> CBoxPastePosition::ParseSizeRecord(std::span<const uint8_t> record) {
    if (record.size() < 2 * kRecordUnits) return std::nullopt;
    return CBoxPasteSize{UnitAt(record, kColumnsUnit), UnitAt(record, kLinesUnit)};
}

std::optional<CBoxPasteSize> CBoxPastePosition::ReadClipboardSize() {
    for (const SizeSource& source : kSources) {
        const uint32_t format = plat::RegisterClipboardFormat(source.format);
        if (!plat::win::IsClipboardFormatAvailable(format)) continue;
        // The format's data is the image of a storage holding the size stream.
        if (!plat::win::OpenClipboard(0)) return std::nullopt;
        // The data is held in a vector of our own, so the clipboard can be closed before the
        // storage is parsed, and none of the returns below leaves it open.
        const std::optional<std::vector<uint8_t>> image = plat::win::GetClipboardData(format);
        static_cast<void>(plat::win::CloseClipboard());  // opened just above
        plat::IStorage* rawStorage = nullptr;
        if (!image.has_value() ||
            plat::Failed(plat::OpenMemoryStorage(*image, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, &rawStorage))) {
            return std::nullopt;
        }
        const plat::ComPtr<plat::IStorage> storage = plat::ComPtr<plat::IStorage>::Attach(rawStorage);
        plat::IStream* rawStream = nullptr;
        if (plat::Failed(storage->OpenStream(source.stream, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, &rawStream))) {
            return std::nullopt;
        }
        const plat::ComPtr<plat::IStream> stream = plat::ComPtr<plat::IStream>::Attach(rawStream);
        std::array<uint8_t, 2 * kRecordUnits> record{};
        uint32_t read = 0;
        if (plat::Failed(stream->Read(record.data(), static_cast<uint32_t>(record.size()), &read))) return std::nullopt;
        // Only the bytes that arrived are passed on: a stream of 18 bytes reads without an error
        // but is then refused as too short.
        return ParseSizeRecord(std::span<const uint8_t>(record.data(), read));
    }
    return std::nullopt;
}

bool CBoxPastePosition::Start(int32_t /*stage*/) { return StartAt(root_.GetCaret()) == 1; }

// Size and writing direction are taken here once; Follow later renews only the position. An
// existing mark is used again, so starting twice without Stop does not add a second one to the
// list.
int32_t CBoxPastePosition::StartAt(CEditCaret& caret) {
    pos_ = caret.GetPosition();
    vertical_ = caret.IsVerticalWriting() ? 1 : 0;
    const std::optional<CBoxPasteSize> size = ReadClipboardSize();
    if (!size.has_value()) {
        size_ = {};
        return 0;
    }
    size_ = *size;
    if (box_ == nullptr) {
        CATrackerList* marks = GetTrackerList(&root_.GetControl());
        if (marks == nullptr) return 0;
        box_ = marks->Create(kPaneImageSheet, kBoxMarkKind);
        if (box_ == nullptr) return 0;
    }
    ShowBox();
    return 1;
}

void CBoxPastePosition::ShowBox() {
    if (box_ == nullptr) return;
    // Hidden before anything is computed, so that each early return below leaves no box standing
    // at the old position.
    box_->Hide();
    if (!BoxCorners(pos_, size_, boxStart_, boxEnd_)) return;
    // The band stands on the page of its corners; a box reaching onto another page is not drawn.
    auto* band = dynamic_cast<CABandTracker*>(box_);
    const CTrackShape page[] = {{{}, DrawHint{0, boxStart_.Page}}};
    if (band == nullptr || boxStart_.Page != boxEnd_.Page ||
        band->SetBand({boxStart_.Point.X, boxStart_.Point.Y, page[0].page}, {boxEnd_.Point.X, boxEnd_.Point.Y, page[0].page},
                      page) == 0) {
        return;
    }
    box_->Show();
}

void CBoxPastePosition::Follow(CEditCaret& caret) {
    pos_ = caret.GetPosition();
    ShowBox();
}

void CBoxPastePosition::DrawFeedback(int32_t /*keyFlags*/) { Follow(root_.GetCaret()); }

void CBoxPastePosition::Stop() {
    // Makes a second call harmless, as when the destructor runs after an explicit Stop.
    if (box_ == nullptr) return;
    box_->Hide();
    if (CATrackerList* marks = GetTrackerList(&root_.GetControl())) static_cast<void>(marks->Remove(box_));
    // The pointer must not be used once the list has removed the mark. Clearing it also makes
    // State answer 0 and lets the next StartAt create a new mark.
    box_ = nullptr;
}

bool CBoxPastePosition::BoxCorners(const CTextPos& pos, const CBoxPasteSize& size, CBoxCorner& start,
                                   CBoxCorner& end) {
    if (size.Columns == 0 || size.Lines == 0) return false;
    CParaCursor cursor(root_.GetLayoutState());
    CALayoutPoint from;
    if (GetPageOrigin(pos, cursor, from) == 0) return false;
    CEditCaret& caret = root_.GetCaret();
    caret.ComputeCharGrid();
    const CEditCaret::CharGrid& grid = caret.GetCharGrid();
    // Walk the lines the box covers; a line that does not exist ends the walk past the text.
    CTextPos last = pos;
    bool pastText = false;
    // Starts at 1 because the first line is the position's own: 3 lines take at most two steps,
    // and 1 line takes none and leaves last at pos.
    for (int32_t step = 1; step < size.Lines; ++step) {
        CTextPos next = last;
        next.Line = last.Line + 1;
        // Item 0 asks for the beginning of the line, so the test does not depend on how far along
        // its line the box starts.
        next.Item = 0;
        CALayoutPoint unused;
        if (GetPageOrigin(next, cursor, unused) == 0) {
            pastText = true;
            break;
        }
        last = next;
    }
    CALayoutPoint lastOrigin;
    if (GetPageOrigin(last, cursor, lastOrigin) == 0) return false;
    const bool draft = root_.ViewSite().ActiveTileScreenType() == kDraftScreen;
    start = {from, draft ? 0 : pos.Page};
    // The quarter is an integer division made before the multiplication: a CharWidth of 42 and 10
    // columns give 10 * 10 = 100, not 105. The product is 64-bit, and the sums below are saturated
    // back to 32 bits.
    const int64_t along = static_cast<int64_t>(size.Columns) * (grid.CharWidth / 4);
    end.Page = draft ? 0 : last.Page;
    if (vertical_ != 0) {
        // In vertical writing the columns run down Y and the lines advance towards smaller X,
        // hence the pitch is subtracted.
        end.Point = {plat::SaturateInt32(static_cast<int64_t>(lastOrigin.X) - grid.LinePitch), plat::SaturateInt32(from.Y + along)};
    } else {
        end.Point = {plat::SaturateInt32(from.X + along), plat::SaturateInt32(static_cast<int64_t>(lastOrigin.Y) + grid.LinePitch)};
    }
    // Only the coordinate across the lines is replaced; the extent along the line stays. In
    // horizontal writing a top margin of 500 and an area height of 9000 put the end at 9600.
    // Without a page style the end computed from the last existing line stands.
    if (pastText) {
        CTextAccess access(root_.GetLayoutState());
        if (const CTextAreaContext* style = access.GetPageStyle(last.Page)) {
            const PageMargins margins = style->GetMargins();
            const AreaSize area = style->GetTextAreaSize();
            if (vertical_ != 0) {
                end.Point.X = margins.Left - kPastTextReach;
            } else {
                end.Point.Y = plat::SaturateInt32(static_cast<int64_t>(margins.Top) + area.Height + kPastTextReach);
            }
        }
    }
    return true;
}

}  // namespace vlk
