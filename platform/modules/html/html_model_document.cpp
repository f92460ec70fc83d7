/*
 * Answers queries about a built page in the positions of the text as it stands after edits. A
 * query first goes through OriginalAt, which turns a current position into an original unit by way
 * of the position map; the unit is then looked up by binary search in lists sorted by original
 * position. The lists themselves stay as built: deletions show only because queries ask the map
 * which units are alive. Small cursors that const queries move skip solids and tables already
 * gone, so even a const call needs the caller to keep other threads out.
 */
#include "platform/modules/html/html_model_document.h"

#include <algorithm>

namespace plat::html {

// Each flag becomes a field of 1 or 0: flags 0x21, kCharBold with kCharItalic, sets bold and
// italic to 1 and the other fields here to 0.
HtmlCharStyle CharStyleOf(uint16_t flags) {
    const auto on = [flags](uint16_t flag) { return (flags & flag) != 0 ? 1 : 0; };
    HtmlCharStyle style;
    style.bold = on(kCharBold);
    style.cite = on(kCharCite);
    style.code = on(kCharCode);
    style.dfn = on(kCharDfn);
    style.em = on(kCharEm);
    style.italic = on(kCharItalic);
    style.kbd = on(kCharKbd);
    style.samp = on(kCharSamp);
    style.strike = on(kCharStrike);
    style.strong = on(kCharStrong);
    style.superscript = on(kCharSuperscript);
    style.subscript = on(kCharSubscript);
    style.tt = on(kCharTt);
    style.underline = on(kCharUnderline);
    style.var = on(kCharVar);
    return style;
}

// The assignment also sets the cursors back to 0; the map is set up after it, as the assignment
// would wipe it again.
void HtmlModelDocument::Reset(uint32_t bodyLength) {
    *this = HtmlModelDocument();
    positions_.Reset(bodyLength);
}

// Slots 0 to 99 hold types 500 to 599 and slot 100 the anchors, so 506 goes to slot 6; -1 means no
// list.
int HtmlModelDocument::SolidSlot(int32_t type) {
    if (type == kSolidAnchor) return 100;
    if (type >= 500 && type <= 599) return type - 500;
    return -1;
}

std::vector<HtmlModelSolid>* HtmlModelDocument::SolidList(int32_t type) {
    const int slot = SolidSlot(type);
    return slot >= 0 ? &solids[static_cast<size_t>(slot)] : nullptr;
}

const HtmlModelSolid* HtmlModelDocument::FirstSolid(int32_t type) const {
    const int slot = SolidSlot(type);
    if (slot < 0) return nullptr;
    const auto& list = solids[static_cast<size_t>(slot)];
    // The cursor moves for good, which relies on a deleted unit never coming back to life.
    size_t& removed = removedSolids_[static_cast<size_t>(slot)];
    while (removed < list.size() && !positions_.IsAlive(list[removed].position)) ++removed;  // its unit is gone
    return removed < list.size() ? &list[removed] : nullptr;
}

int32_t HtmlModelDocument::SolidCount(int32_t type) const {
    const int slot = SolidSlot(type);
    if (slot < 0) return 0;
    const auto& list = solids[static_cast<size_t>(slot)];
    // Counting from the cursor leaves out removed solids; the test for life leaves out deleted
    // ones the cursor has not passed.
    return static_cast<int32_t>(std::count_if(list.begin() + static_cast<std::ptrdiff_t>(removedSolids_[static_cast<size_t>(slot)]),
                                              list.end(), [this](const HtmlModelSolid& s) { return positions_.IsAlive(s.position); }));
}

bool HtmlModelDocument::RemoveFirstSolid(int32_t type) {
    if (FirstSolid(type) == nullptr) return false;
    // FirstSolid has just moved the cursor onto the first living solid, so one step removes
    // exactly that one, and its success proves the slot valid.
    ++removedSolids_[static_cast<size_t>(SolidSlot(type))];
    return true;
}

const HtmlModelSolid* HtmlModelDocument::SolidAt(int32_t type, int64_t position) const {
    const HtmlModelSolid* first = FirstSolid(type);
    uint32_t original = 0;
    if (first == nullptr || !OriginalAt(position, original)) return nullptr;
    const auto& list = solids[static_cast<size_t>(SolidSlot(type))];
    // Searches from the first remaining solid on, so a removed one is not found even while its
    // unit stands.
    const auto found = std::lower_bound(list.begin() + (first - list.data()), list.end(), original,
                                        [](const HtmlModelSolid& s, uint32_t o) { return s.position < o; });
    return found != list.end() && found->position == original ? &*found : nullptr;
}

bool HtmlModelDocument::OriginalAt(int64_t position, uint32_t& original) const {
    HtmlPositionMap::Location location;
    if (!positions_.Locate(position, location)) return false;
    if (location.slot >= positions_.OriginalLength()) {
        // Appended behind the last unit: answers as the last unit.
        if (positions_.OriginalLength() == 0) return false;
        original = positions_.OriginalLength() - 1;
        return true;
    }
    original = location.slot;
    return true;
}

namespace {

// The last element whose first (or start) is at most original.
template <typename Vector, typename Key>
auto LastStartingAtOrBefore(const Vector& items, uint32_t original, Key key) -> decltype(&items[0]) {
    // With starts 0, 10 and 25 and original 12 the bound is the item at 25, and the one before it,
    // at 10, is the answer.
    const auto found = std::upper_bound(items.begin(), items.end(), original,
                                        [&key](uint32_t o, const auto& item) { return o < key(item); });
    return found == items.begin() ? nullptr : &*(found - 1);
}

}  // namespace

const HtmlModelParagraph* HtmlModelDocument::ParagraphAt(int64_t position) const {
    uint32_t original = 0;
    if (!OriginalAt(position, original)) return nullptr;
    const auto* paragraph = LastStartingAtOrBefore(paragraphs, original, [](const HtmlModelParagraph& p) { return p.first; });
    return paragraph != nullptr && original < paragraph->end ? paragraph : nullptr;
}

const HtmlModelCharRun* HtmlModelDocument::RunAt(int64_t position) const {
    uint32_t original = 0;
    if (!OriginalAt(position, original) || runs.empty()) return nullptr;
    // Queries walk the text in order: the last run found, or the one after it, mostly holds.
    for (size_t i = lastRun_; i < runs.size() && i <= lastRun_ + 1; ++i) {
        if (runs[i].start <= original && (i + 1 == runs.size() || original < runs[i + 1].start)) {
            lastRun_ = i;
            return &runs[i];
        }
    }
    const auto* run = LastStartingAtOrBefore(runs, original, [](const HtmlModelCharRun& r) { return r.start; });
    if (run != nullptr) lastRun_ = static_cast<size_t>(run - runs.data());
    return run;
}

const HtmlModelLink* HtmlModelDocument::LinkAtOriginal(uint32_t original) const {
    const auto* link = LastStartingAtOrBefore(links, original, [](const HtmlModelLink& l) { return l.first; });
    // Links leave holes between them, so the link found may end before the unit.
    return link != nullptr && original < link->end ? link : nullptr;
}

bool HtmlModelDocument::InTable(int64_t position) const {
    uint32_t original = 0;
    if (!OriginalAt(position, original)) return false;
    const auto* table = LastStartingAtOrBefore(tables, original, [](const HtmlModelTable& t) { return t.first; });
    return table != nullptr && original < table->end;
}

const HtmlModelTable* HtmlModelDocument::FirstTable() const {
    while (firstTable_ < tables.size() && !positions_.AnyAlive(tables[firstTable_].first, tables[firstTable_].end)) {
        ++firstTable_;
    }
    return firstTable_ < tables.size() ? &tables[firstTable_] : nullptr;
}

int32_t HtmlModelDocument::TableCount() const {
    if (FirstTable() == nullptr) return 0;
    return static_cast<int32_t>(std::count_if(tables.begin() + static_cast<std::ptrdiff_t>(firstTable_), tables.end(),
                                              [this](const HtmlModelTable& t) {
                                                  return positions_.AnyAlive(t.first, t.end);
                                              }));
}

// With three units inserted before unit 10 and no other edit, the gap starts at 10 and the unit
// stands at 13.
int64_t HtmlModelDocument::RangeStart(uint32_t first, bool withGap) const {
    return withGap ? positions_.GapStart(first) : positions_.UnitPosition(first);
}

int64_t HtmlModelDocument::RangeLast(uint32_t end) const {
    return positions_.GapStart(end) - 1;
}

}  // namespace plat::html
