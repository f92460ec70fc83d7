/*
 * Keeps the named ranges in memory and converts them to and from one big-endian format that serves
 * both the saved stream and copies. names_ holds the ranges by id and index_ their order, so
 * adding or removing a name has to reach both. Edits journal the old state before changing it,
 * while loading replaces the names without journaling. ParseNames checks a whole stream before the
 * table is touched. CollectForCopy gathers what CopyBytes writes; ReadPastedBytes adds the names
 * of a copy, and ResolvePastedItem adds each item when a field first needs it.
 */
#include "control/links/named_range_table.h"

#include <algorithm>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/link_stream_io.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace result = engine_result;

namespace {

constexpr uint16_t kRangeVersion = 1;
constexpr uint16_t kRangeEndTag = 0xFFFF;
constexpr uint16_t kItemLength = 4;

struct ParsedName {
    uint16_t id = 0;
    NamedRange range;
};

// Item places (free ones between items included) any stream may open, however short: a saved
// stream keeps only live items, so a bound by its own size alone would refuse what was saved.
constexpr size_t kMaxItemPlaces = size_t{1} << 20;

// The names of a stream in index order: 1, -21, -2. Item places are bounded by the stream's
// size or kMaxItemPlaces, so that a stream cannot ask for memory without bound.
int32_t ParseNames(std::span<const uint8_t> bytes, std::vector<ParsedName>& out) {
    plat::BigEndianReader r(bytes);
    const uint16_t first = r.U16();
    const uint16_t second = r.U16();
    if (!r.Ok()) return result::kBadData;
    if (first != kRangeVersion || second != kRangeVersion) return result::kUnsupportedVersion;
    r.U32();  // the total length: the names tell where they end
    const uint16_t count = r.U16();
    // A name record without characters or items takes 2 + 4 + 2 + 2 + 4 = 14 bytes, so a count
    // that could not fit is refused before the loop.
    if (!r.Ok() || count > r.Remaining() / 14) return result::kBadData;
    size_t places = 0;
    std::vector<bool> seen(CNamedRangeTable::kMaxNames + 1, false);
    for (uint16_t i = 0; i < count; ++i) {
        ParsedName parsed;
        parsed.id = r.U16();
        r.U32();  // the name's length word
        const uint16_t n = r.U16();
        // A repeated id would appear twice in the index but only once in the map.
        if (!r.Ok() || parsed.id == 0 || parsed.id > CNamedRangeTable::kMaxNames || seen[parsed.id]) return result::kBadData;
        if (n == 0 || n > NamedRange::kMaxName || n > r.Remaining() / 2) return result::kBadData;
        seen[parsed.id] = true;
        for (uint16_t u = 0; u < n; ++u) parsed.range.name += static_cast<char16_t>(r.U16());
        const uint16_t k = r.U16();
        for (uint16_t j = 0; j < k; ++j) {
            const uint16_t index = r.U16();
            const uint16_t length = r.U16();
            // Braces evaluate their elements from left to right, so the kind is read before the
            // flags; ordinary call arguments would not promise that order.
            NamedRangeItem item{r.U16(), r.U16()};
            if (!r.Ok() || length != kItemLength) return result::kBadData;
            const std::vector<NamedRangeItem>& items = parsed.range.Items();
            if (index < items.size()) {
                if (!items[index].IsFree()) return result::kBadData;  // an index read twice
            } else {
                // Counts the places that Put is about to open, before memory is taken. With 3
                // places held and index 9, that is 9 + 1 - 3 = 7.
                places += index + 1U - items.size();
                if (places > std::max(bytes.size(), kMaxItemPlaces)) return result::kBadData;
            }
            // A free bit from the stream would hide the item from the live count and from the
            // check for an index read twice.
            item.flags &= static_cast<uint16_t>(~NamedRangeItem::kFree);
            parsed.range.Put(index, item);
        }
        if (r.U16() != kRangeEndTag || r.U16() != 0 || !r.Ok()) return result::kBadData;
        out.push_back(std::move(parsed));
    }
    return result::kOk;
}

}  // namespace

void NamedRange::Put(size_t place, NamedRangeItem value) {
    if (place >= items_.size()) items_.resize(place + 1U, NamedRangeItem{0, NamedRangeItem::kFree});
    NamedRangeItem& held = items_[place];
    live_ += (value.IsFree() ? 0 : 1) - (held.IsFree() ? 0 : 1);
    held = value;
    // With places 0 to 4 used and freeFrom_ at 5, freeing place 2 moves the start back to 2;
    // otherwise the next search would miss it.
    if (value.IsFree()) freeFrom_ = std::min(freeFrom_, place);
}

void NamedRange::DropLast() {
    if (items_.empty()) return;
    if (!items_.back().IsFree()) --live_;
    items_.pop_back();
}

size_t NamedRange::FirstFreePlace() {
    // DropLast can leave freeFrom_ beyond the end, where the search must not begin.
    freeFrom_ = std::min(freeFrom_, items_.size());
    const auto free = std::find_if(items_.begin() + static_cast<std::ptrdiff_t>(freeFrom_), items_.end(),
                                   [](const NamedRangeItem& i) { return i.IsFree(); });
    freeFrom_ = static_cast<size_t>(free - items_.begin());
    return freeFrom_;
}

int32_t CNamedRangeTable::Init(CVireonControl* control) {
    control_ = control;
    return 1;
}

uint16_t CNamedRangeTable::FindOrAddName(std::u16string_view name, bool atEnd) {
    if (name.empty()) return kFailed;
    // Cut before the comparison, so two names that agree in their first 32 units share one id.
    const std::u16string_view kept = name.substr(0, NamedRange::kMaxName);
    for (const auto& [id, range] : names_) {
        if (range.name == kept) return id;
    }
    if (static_cast<int32_t>(names_.size()) >= kMaxNames) return kTableFull;
    // Finds the lowest unused id, relying on the map's ascending order: with 1, 2 and 4 taken the
    // loop stops at 3.
    uint16_t id = 1;
    for (const auto& [used, range] : names_) {
        if (used != id) break;
        ++id;
    }
    // Has to come before the insertion, so that the journal records the name as absent and undo
    // takes it away.
    JournalName(id);
    try {
        names_.emplace(id, NamedRange(std::u16string(kept)));
        index_.insert(atEnd ? index_.end() : index_.begin(), id);
    } catch (const std::bad_alloc&) {
        // If the index could not grow, the name leaves the map again, so that both hold the same
        // ids.
        names_.erase(id);
        return kFailed;
    }
    return id;
}

uint16_t CNamedRangeTable::AddItem(uint16_t id, NamedRangeItem value) {
    const auto it = names_.find(id);
    if (it == names_.end()) return kFailed;
    NamedRange& range = it->second;
    value.flags &= static_cast<uint16_t>(~NamedRangeItem::kFree);
    const size_t place = range.FirstFreePlace();
    // The highest index given out is 0xFFFD, so an index cannot be mistaken for kFailed.
    if (place >= kFailed - 1U) return kFailed;
    JournalItem(id, static_cast<uint16_t>(place));
    range.Put(place, value);
    return static_cast<uint16_t>(place);
}

// Does not journal; the caller does so first, while the name and its items still exist.
void CNamedRangeTable::RemoveName(uint16_t id) {
    names_.erase(id);
    index_.erase(std::remove(index_.begin(), index_.end(), id), index_.end());
}

int32_t CNamedRangeTable::FieldDeleted(uint16_t id, uint16_t item) {
    const auto it = names_.find(id);
    if (it == names_.end() || item >= it->second.Items().size()) return -2;
    NamedRange& range = it->second;
    NamedRangeItem place = range.Items()[item];
    if (place.IsFree()) return 0;
    if ((place.flags & NamedRangeItem::kOneFieldGone) == 0) {
        JournalItem(id, item);
        place.flags |= NamedRangeItem::kOneFieldGone;
        range.Put(item, place);
        return 0;
    }
    if (range.Live() <= 1) {
        JournalName(id);
        RemoveName(id);
        return 0;
    }
    JournalItem(id, item);
    // Only the last place may be cut off. A place in the middle is freed instead, because the
    // fields in the text carry item indexes: removing place 1 of 3 would turn item 2 into item 1.
    if (item + 1U == range.Items().size()) {
        range.DropLast();
    } else {
        range.Put(item, NamedRangeItem{place.kind, NamedRangeItem::kFree});
    }
    return 0;
}

int32_t CNamedRangeTable::SetSubtype(uint16_t id, uint16_t item, uint16_t subtype) {
    const auto it = names_.find(id);
    if (it == names_.end() || item >= it->second.Items().size()) return -2;
    JournalItem(id, item);
    NamedRangeItem value = it->second.Items()[item];
    // Both bits are cleared first, so an item does not carry both subtypes after this call.
    value.flags &= static_cast<uint16_t>(~(NamedRangeItem::kSubtype3 | NamedRangeItem::kSubtype4));
    if (subtype == 3) value.flags |= NamedRangeItem::kSubtype3;
    if (subtype == 4) value.flags |= NamedRangeItem::kSubtype4;
    it->second.Put(item, value);
    return 0;
}

const NamedRange* CNamedRangeTable::Find(uint16_t id) const {
    const auto it = names_.find(id);
    return it != names_.end() ? &it->second : nullptr;
}

std::vector<uint8_t> CNamedRangeTable::StreamBytes() const {
    return BytesOf(index_, names_);
}

// Every id in index must exist in names. Free places are left out, yet each item is written with
// its own index, so the gaps between items come back on reading.
std::vector<uint8_t> CNamedRangeTable::BytesOf(const std::vector<uint16_t>& index,
                                               const std::map<uint16_t, NamedRange>& names) {
    std::vector<uint8_t> bytes;
    plat::BigEndianAppender out(bytes);
    out.Append(kRangeVersion);
    out.Append(kRangeVersion);
    out.Append(uint32_t{0});
    out.Append(static_cast<uint16_t>(index.size()));
    for (const uint16_t id : index) {
        const NamedRange& range = names.at(id);
        const auto live = static_cast<uint32_t>(range.Live());
        out.Append(id);
        // For 3 characters and 2 items this is 2 * (3 + 8) + 4 = 26; each item is four u16 values.
        out.Append(static_cast<uint32_t>(2 * (range.name.size() + 4 * live) + 4));
        out.Append(static_cast<uint16_t>(range.name.size()));
        for (const char16_t unit : range.name) out.Append(static_cast<uint16_t>(unit));
        out.Append(static_cast<uint16_t>(live));
        const std::vector<NamedRangeItem>& items = range.Items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].IsFree()) continue;
            out.Append(static_cast<uint16_t>(i));
            out.Append(kItemLength);
            out.Append(items[i].kind);
            out.Append(items[i].flags);
        }
        out.Append(kRangeEndTag);
        out.Append(uint16_t{0});
    }
    out.Append(kRangeEndTag);
    out.Append(uint32_t{0});
    // Overwrites the zero written at offset 4, after the two version words, now that the total
    // size is known. With no names the total is 16 bytes.
    plat::StoreBig<uint32_t>(bytes.data() + 4, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

int32_t CNamedRangeTable::Save(plat::IStorage* storage) const {
    if (index_.empty()) return RemoveLinkStream(storage, kStreamName);
    try {
        return WriteWholeLinkStream(storage, kStreamName, StreamBytes());
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
}

int32_t CNamedRangeTable::Load(plat::IStream* stream) {
    std::vector<uint8_t> bytes;
    if (const int32_t read = ReadWholeLinkStream(stream, bytes); read != result::kOk) return read;
    return LoadBytes(bytes);
}

int32_t CNamedRangeTable::LoadBytes(std::span<const uint8_t> bytes) {
    try {
        std::vector<ParsedName> parsed;
        if (const int32_t read = ParseNames(bytes, parsed); read != result::kOk) return read;
        std::map<uint16_t, NamedRange> names;
        std::vector<uint16_t> index;
        for (ParsedName& name : parsed) {
            index.push_back(name.id);
            names.emplace(name.id, std::move(name.range));
        }
        // Both containers are complete by now, so an error above keeps the old names and their
        // order.
        names_ = std::move(names);
        index_ = std::move(index);
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

// The paste maps are shared with the record readers, so this also drops what they have read and
// not resolved.
void CNamedRangeTable::ClearCopyMaps() {
    copied_.clear();
    nameMap_.clear();
    itemMap_.clear();
}

void CNamedRangeTable::CollectForCopy(uint16_t id, uint16_t item) {
    const NamedRange* range = Find(id);
    if (range == nullptr || item >= range->Items().size() || range->Items()[item].IsFree()) return;
    const auto it = std::find_if(copied_.begin(), copied_.end(), [&](const CopiedItem& c) { return c.id == id && c.item == item; });
    if (it != copied_.end()) {
        it->oneFieldOnly = false;
        return;
    }
    copied_.push_back({id, item, true});
}

std::vector<uint8_t> CNamedRangeTable::CopyBytes() const {
    std::vector<uint16_t> index;
    std::map<uint16_t, NamedRange> names;
    for (const uint16_t id : index_) {
        for (const CopiedItem& copied : copied_) {
            if (copied.id != id) continue;
            NamedRange& range = names[id];
            // An empty name means that names[id] has just created the range, so each id enters the
            // index once.
            if (range.name.empty()) {
                range.name = names_.at(id).name;
                index.push_back(id);
            }
            NamedRangeItem item = names_.at(id).Items()[copied.item];
            if (copied.oneFieldOnly) item.flags |= NamedRangeItem::kOneFieldGone;
            range.Put(copied.item, item);
        }
    }
    return BytesOf(index, names);
}

int32_t CNamedRangeTable::SaveForCopy(plat::IStorage* storage) const {
    if (copied_.empty()) return result::kOk;
    try {
        return WriteWholeLinkStream(storage, kStreamName, CopyBytes());
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
}

int32_t CNamedRangeTable::ReadPastedBytes(std::span<const uint8_t> bytes) {
    try {
        std::vector<ParsedName> parsed;
        if (const int32_t read = ParseNames(bytes, parsed); read != result::kOk) return read;
        nameMap_.clear();
        itemMap_.clear();
        for (const ParsedName& name : parsed) {
            // Each new name goes to the front, so new names A and B of a copy end up as B, A. A
            // name already held is reused.
            const uint16_t id = FindOrAddName(name.range.name, false);
            if (id == kFailed || id == kTableFull) return result::kNoMemory;
            nameMap_.emplace_back(name.id, id);
            const std::vector<NamedRangeItem>& items = name.range.Items();
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].IsFree()) continue;
                itemMap_.push_back({name.id, static_cast<uint16_t>(i), id, kFailed, items[i]});
            }
        }
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

int32_t CNamedRangeTable::ResolvePastedItem(uint16_t oldId, uint16_t oldItem, uint16_t& newId, uint16_t& newItem) {
    const auto it = std::find_if(itemMap_.begin(), itemMap_.end(),
                                 [&](const PastedItem& p) { return p.oldId == oldId && p.oldItem == oldItem; });
    if (it == itemMap_.end()) return -2;
    // The item's second field finds newItem set and gets the same index instead of a second item.
    // After a failure it stays kFailed, and a later call tries again.
    if (it->newItem == kFailed) {
        it->newItem = AddItem(it->newId, it->value);
        if (it->newItem == kFailed) return -1;
    }
    newId = it->newId;
    newItem = it->newItem;
    return 1;
}

}  // namespace vlk
