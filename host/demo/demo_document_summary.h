#pragma once
// What the demo compares before a save and after the load into a fresh engine: the body text
// (its element count, its fields and a checksum over units and attribute records), the marks,
// the fonts, the styles and the text of the document's top decoration area.

#include <cstdint>
#include <string>
#include <vector>

namespace khost::demo {

class DemoDocument;

struct NamedPlace {
    std::u16string name;
    int32_t position = 0;
    bool operator==(const NamedPlace&) const = default;
};

struct DocumentSummary {
    int32_t bodyElements = 0;  // the end-of-text unit included
    uint64_t bodyChecksum = 0;
    int32_t bodyFields = 0;
    std::vector<NamedPlace> marks;  // in text order
    std::vector<std::u16string> fontKeys;  // in id order
    std::vector<std::u16string> textStyles;  // in list order
    std::vector<std::u16string> pageStyles;
    std::u16string topAreaText;

    bool operator==(const DocumentSummary&) const = default;
};

DocumentSummary SummarizeDocument(DemoDocument& document);

// FNV-1a over the units (low byte first) and the 40-byte little-endian images of the records
// of the body, its end-of-text unit included; blank records count as the blank record.
uint64_t BodyChecksum(DemoDocument& document);

// The field items of the body, nested ones not counted.
int32_t CountBodyFields(DemoDocument& document);

// The text of a store without its end-of-text unit; empty for a store that does not exist.
std::u16string StoreText(DemoDocument& document, int32_t storeId);

}  // namespace khost::demo
