/*
 * Turns parts of a built model into data a caller can hold: each maker fills a datum, gives it to
 * the tag-data table and answers its handle. Pointers handed out lead into the datum on the heap,
 * whose address stays the same when its owning pointer moves, so they hold until the handle is
 * released. Results are written to the caller only once everything has succeeded. Running out of
 * memory ends as 0, null or false, not as an exception.
 */
#include "platform/modules/html/html_model_handouts.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>

#include "platform/modules/html/html_map_datum.h"
#include "platform/modules/html/html_table_datum.h"

namespace plat::html {
namespace {

// Texts whose addresses stay put while the datum lives.
struct HtmlTextsDatum : HtmlTagDatum {
    // A deque does not move its elements when it grows at the end; short strings may keep their
    // characters inside the object, so a growing vector could break the pointers Keep gave out.
    std::deque<std::u16string> texts;
    const char16_t* Keep(std::u16string_view text) { return texts.emplace_back(text).c_str(); }
};

}  // namespace

char16_t* HeapText(std::u16string_view text) {
    // One unit more for the closing zero, so an empty text still gives a valid copy.
    auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (copy == nullptr) return nullptr;
    if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = 0;
    return copy;
}

uint32_t HandOutSolid(const HtmlModelSolid& solid, HtmlSolidRecord& record) {
    try {
        auto datum = std::make_unique<HtmlTextsDatum>();
        HtmlSolidRecord made;
        made.words = solid.words;
        for (const auto& [word, text] : solid.texts) {
            made.words[static_cast<size_t>(word)] = reinterpret_cast<ModuleWord>(datum->Keep(text));
        }
        const uint32_t handle = TheHtmlTagData().Add(std::move(datum));
        if (handle != 0) record = made;
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

uint32_t HandOutMap(const HtmlModelMap& map, const HtmlMapData*& data) {
    try {
        auto datum = std::make_unique<HtmlMapDatum>();
        datum->entries.reserve(map.areas.size());
        datum->texts.reserve(map.areas.size());
        int32_t number = 0;
        for (const auto& area : map.areas) {
            HtmlMapAreaEntry entry;
            // Areas are numbered from 1 in the map's order.
            entry.number = ++number;
            entry.noLink = area.noLink ? 1 : 0;
            entry.shape = area.shape;
            datum->entries.push_back(entry);
            datum->texts.push_back({area.coords, area.link, area.target});
        }
        datum->name = map.name;
        datum->Link();
        // Taken before the move, which leaves datum null.
        const HtmlMapData* made = &datum->Data();
        const uint32_t handle = TheHtmlTagData().Add(std::move(datum));
        if (handle != 0) data = made;
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

uint32_t HandOutTable(const HtmlModelDocument& document, const HtmlModelTable& table) {
    try {
        auto datum = std::make_unique<HtmlTableDatum>();
        datum->table = table.attributes;
        const int64_t start = document.RangeStart(table.first, true);
        datum->cells.reserve(table.cells.size());
        for (const auto& cell : table.cells) {
            HtmlTableCellModel made = cell.grid;
            made.textStart = static_cast<int32_t>(document.RangeStart(cell.first, true) - start);
            // With the table starting at 100 and the cell's text at 112 to 118, the cell gets 12
            // and 19: the end is exclusive and not below the start.
            made.textEnd = static_cast<int32_t>(std::max(document.RangeLast(cell.end) + 1 - start, int64_t{made.textStart}));
            datum->cells.push_back(made);
        }
        datum->table.cellCount = static_cast<int32_t>(datum->cells.size());
        // Set once the vector is complete, since growth could move the cells.
        datum->table.cells = datum->cells.data();
        return TheHtmlTagData().Add(std::move(datum));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool HandOutBlock(const HtmlKeptBlock& kept, HtmlDataBlock& block) {
    HtmlDataBlock made;
    try {
        if (!kept.text.empty()) {
            made.text = HeapText(kept.text);
            if (made.text == nullptr) return false;
            made.length = static_cast<uint32_t>(kept.text.size());
        }
        for (size_t i = 0; i < kept.streams.size() && i < made.tagData.size(); ++i) {
            auto datum = std::make_unique<HtmlTagStreamDatum>();
            datum->stream = kept.streams[i];
            made.tagData[i] = TheHtmlTagData().Add(std::move(datum));
            // A refused handle takes the same way out as lacking memory, where the text and the
            // handles made so far are given back.
            if (made.tagData[i] == 0) throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        std::free(made.text);
        for (const uint32_t handle : made.tagData) static_cast<void>(TheHtmlTagData().Release(handle));
        return false;
    }
    block = made;
    return true;
}

}  // namespace plat::html
