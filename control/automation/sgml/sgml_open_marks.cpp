// The SGML callback object's page-style marks (see sgml_open.h): a mark names a page-layout
// style and ends its paragraph with a line feed.

#include <array>

#include "control/automation/sgml/sgml_body.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr char16_t kLineFeed = 0x0A;
constexpr int32_t kMarkWithLineFeed = CSGMLOpen::kPageStyleMarkUnits + 1;

// A mark of mode 1 (starts a page style) or 2 (appended), then its line feed.
std::array<char16_t, kMarkWithLineFeed> PageStyleMark(uint32_t styleId, char16_t mode) {
    return {0x1C, 0x20, 12, 0, 16, static_cast<char16_t>(styleId & 0xFFFF), static_cast<char16_t>(styleId >> 16),
            mode, 12, 0, 0x20, 0x1F, kLineFeed};
}

// The id of the page-layout style of the name; false when there is none.
bool FindPageStyle(const CSgmlBody& body, const char16_t* name, uint16_t& id) {
    const std::u16string_view text = SgmlName(name);
    CLayoutStyleSheet* sheet = body.StyleSheet();
    return !text.empty() && sheet != nullptr && sheet->GetPageStyleByName(text, &id, nullptr) != 0;
}

}  // namespace

int32_t CSGMLOpen::InsertPageStyleMark(int32_t pos, int32_t styleId, int32_t* count) {
    const auto mark = PageStyleMark(static_cast<uint32_t>(styleId), 1);
    const int32_t inserted = InsertAt(pos, kMarkWithLineFeed, mark.data(), 1);
    if (count != nullptr) *count = inserted;
    return inserted == kMarkWithLineFeed ? kDone : kNotDone;
}

int32_t CSGMLOpen::DeletePageStyleMark(int32_t pos) {
    CSgmlBody body(*this);
    std::array<char16_t, kPageStyleMarkUnits> units{};
    if (!body.IsReadRange(pos, kPageStyleMarkUnits) ||
        body.Store()->GetChars(pos, kPageStyleMarkUnits, units.data()) != kPageStyleMarkUnits) {
        return kNotDone;
    }
    // A mark and its line feed, whole: nothing else is taken for one.
    if (units[0] != 0x1C || units[1] != 0x20 || units[4] != 16 || !body.IsChangeRange(pos, kMarkWithLineFeed)) {
        return kRefused;
    }
    const int32_t deleted = body.Store()->DeleteChars(pos, kMarkWithLineFeed);
    body.KeepCaretInside();
    return deleted == kMarkWithLineFeed ? kDone : kRefused;
}

int32_t CSGMLOpen::InsertPageStyleMarkByName(int32_t pos, const char16_t* name, int32_t* count) {
    if (count != nullptr) *count = 0;
    CSgmlBody body(*this);
    uint16_t id = 0;
    if (!FindPageStyle(body, name, id) || !body.IsInsertRange(pos, kMarkWithLineFeed)) return kNotDone;
    // A line feed already there ends the mark's paragraph.
    const int32_t n = body.Store()->GetChar(pos) == kLineFeed ? kPageStyleMarkUnits : kMarkWithLineFeed;
    const auto mark = PageStyleMark(id, 1);
    const int32_t inserted = InsertAt(pos, n, mark.data(), 1);
    if (count != nullptr) *count = inserted;
    return inserted == n ? kDone : kNotDone;
}

int32_t CSGMLOpen::AppendPageStyleMarkByName(const char16_t* name, int32_t* inserted) {
    if (inserted != nullptr) *inserted = 0;
    CSgmlBody body(*this);
    uint16_t id = 0;
    if (!FindPageStyle(body, name, id) || !body.IsInsertRange(body.Length(), kMarkWithLineFeed)) return kNotDone;
    const auto mark = PageStyleMark(id, 2);
    const int32_t n = body.Store()->InsertChars(body.Length(), kMarkWithLineFeed, mark.data());
    if (inserted != nullptr) *inserted = n == kMarkWithLineFeed ? 1 : 0;
    return kDone;
}

int32_t CSGMLOpen::RemovePageStyleMark(int32_t pos) { return DeletePageStyleMark(pos); }

}  // namespace vlk
