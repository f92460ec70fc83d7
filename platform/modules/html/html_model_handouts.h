#pragma once
// What the HTML model hands out under tag-data handles and on the C heap: solid records with
// their texts, clickable maps, table models in current positions, copies of the kept data
// blocks, and C-heap texts. Each maker answers the new handle, 0 when memory or handles run out.

#include <cstdint>
#include <string_view>

#include "platform/modules/html/html_model_document.h"

namespace plat::html {

// A zero-terminated C-heap copy; null when memory runs out.
[[nodiscard]] char16_t* HeapText(std::u16string_view text);

// The solid's record, with text words pointing into the handle's copies.
[[nodiscard]] uint32_t HandOutSolid(const HtmlModelSolid& solid, HtmlSolidRecord& record);
// The map in the model's data layout; data points into the handle's datum.
[[nodiscard]] uint32_t HandOutMap(const HtmlModelMap& map, const HtmlMapData*& data);
// The table with its cell texts counted from the table's current start.
[[nodiscard]] uint32_t HandOutTable(const HtmlModelDocument& document, const HtmlModelTable& table);
// A copy of a kept block: C-heap text, a new handle per stream. False (nothing handed out)
// when memory runs out.
[[nodiscard]] bool HandOutBlock(const HtmlKeptBlock& kept, HtmlDataBlock& block);

}  // namespace plat::html
