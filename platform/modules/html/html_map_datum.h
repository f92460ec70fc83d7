#pragma once
// A clickable map as model data (what HteGetClickableMapData hands out and the export's
// MapToModel makes): the HtmlMapData structure (html_model_records.h) with every
// block and text it points to, owned together by one tag-data datum, so that releasing the
// handle (HteGlobalFreeTagUniqueDataALL) frees the whole structure. The pointers of `data` are
// set by Link() once the parts are filled and stay valid while the datum lives.

#include <string>
#include <vector>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_tag_data.h"

namespace plat::html {

class HtmlMapDatum final : public HtmlTagDatum {
public:
    // One area's texts; the entry's pointers are set from them by Link().
    struct AreaTexts {
        std::u16string coords;
        std::u16string link;
        std::u16string target;
    };

    HtmlMapDatum() = default;
    HtmlMapDatum(const HtmlMapDatum&) = delete;
    HtmlMapDatum& operator=(const HtmlMapDatum&) = delete;

    // The map's name and, one per area in order, the entries (numbers, flags, shapes) and
    // their texts; entries.size() == texts.size() when Link() is called.
    std::u16string name;
    std::vector<HtmlMapAreaEntry> entries;
    std::vector<AreaTexts> texts;

    // Points data at the element, the element at the name and the area list, and each entry at
    // its texts (a text that is empty stays null).
    void Link() {
        const auto view = [](const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); };
        for (size_t i = 0; i < entries.size() && i < texts.size(); ++i) {
            entries[i].coords = view(texts[i].coords);
            entries[i].link = view(texts[i].link);
            entries[i].target = view(texts[i].target);
        }
        list_.count = static_cast<int32_t>(entries.size());
        list_.entries = entries.data();
        element_.name = name.c_str();
        element_.areas = &list_;
        data_.element = &element_;
    }
    const HtmlMapData& Data() const { return data_; }

private:
    HtmlMapData data_;
    HtmlMapElement element_;
    HtmlMapAreaList list_;
};

}  // namespace plat::html
