// Areas of a page's image map (one a line: the first byte picks the shape, the rest is the
// COORDS text, each byte one unit; the first line's first four bytes are the scales) through
// the import into a frame's map record and back out to the model; the bytes themselves also go
// to the export as a record. Records stay within a frame's bounds and read back whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/frames/click_map_block.h"
#include "control/html/html_map_converter.h"
#include "fuzz/common/fuzz_check.h"
#include "platform/modules/html/html_map_datum.h"
#include "platform/modules/html/html_tag_data.h"

namespace {

using namespace vlk;
using kelto::fuzz::Check;

constexpr int32_t kShapes[] = {1, 2, 3, 4, 9};

int32_t ScaleOf(std::string_view line, size_t i) {
    return i < line.size() ? static_cast<int8_t>(line[i]) : 1;
}

void Release(uint32_t handle) {
    if (handle != 0) Check(plat::html::TheHtmlTagData().Release(handle));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CHtmlMapConverter converter;

    uint32_t raw = 0;
    if (converter.MapToModel({data, size}, raw, 1, 1, 1, 1) == 1) Check(raw != 0);
    Release(raw);

    plat::html::HtmlMapDatum model;
    model.name = u"map";
    std::string_view rest = bytes;
    std::string_view first;
    for (size_t index = 0; !rest.empty() && index < 512; ++index) {
        const size_t cut = rest.find('\n');
        const std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (index == 0) first = line;
        plat::html::HtmlMapAreaEntry entry;
        entry.number = static_cast<int32_t>(index + 1);
        entry.shape = line.empty() ? 1 : kShapes[static_cast<uint8_t>(line[0]) % 5];
        std::u16string coords;
        for (size_t i = 1; i < line.size(); ++i) coords.push_back(static_cast<unsigned char>(line[i]));
        model.entries.push_back(entry);
        model.texts.push_back({coords, index % 3 == 0 ? u"" : u"a.htm", index % 2 == 0 ? u"" : u"_top"});
    }
    model.Link();

    std::vector<uint8_t> record;
    if (converter.MapFromModel(&model.Data(), record, ScaleOf(first, 0), ScaleOf(first, 1), ScaleOf(first, 2),
                               ScaleOf(first, 3)) != 1) {
        Check(record.empty());
        return 0;
    }
    Check(record.size() <= CHtmlMapConverter::kMaxRecordSize);
    std::vector<ClickMapBlockRegion> regions;
    Check(ReadClickMapBlock(record, regions) == ClickMapBlockStatus::kWellFormed);
    Check(!regions.empty() && regions.size() <= static_cast<size_t>(CHtmlMapConverter::kMaxImportAreas));
    Check(regions.back().shape == CHtmlMapConverter::kDefault);

    uint32_t handle = 0;
    Check(converter.MapToModel(record, handle, 3, 2, 2, 3) == 1);
    const auto* exported = plat::html::TheHtmlTagData().FindAs<plat::html::HtmlMapDatum>(handle);
    Check(exported != nullptr && exported->Data().element->areas->count == static_cast<int32_t>(regions.size()));
    Release(handle);
    return 0;
}
