#pragma once
// The builders of the HTML import's embedded elements: what each placeholder of kinds 4-15
// becomes in the document (a named text position, a note, a rule item, a kept element, a SCRIPT
// or STYLE field, a frame holding one of the HTML controls).
//
// The solids pass stores each solid in the object table as an HtmlSolidObject, packed into the
// cell words of its kind (html_object_cell.h):
//   kinds 4-11, 14, 15 (6 words): 0 the record (a C-heap copy of the HtmlSolidRecord), 1 the
//     link URL, 2 the link target (C-heap texts, null when absent), 3 the solid's tag-data
//     handle (owns the record's texts), 4 the solid type, 5 the 1-based number of the solid
//     among those of its type (0 unknown).
//   kind 12 (7 words): 0 the record, 1 the solid's tag-data handle, 2 the solid type, 3 the
//     number, 4 the clickable map's tag-data handle (an HtmlMapData), 5 the link URL, 6 the
//     link target.
// The link URL is the solid's hyperlink as the document keeps it (already resolved and made
// relative to the document).

#include <array>
#include <cstdint>
#include <span>

#include "control/html/html_object_cell.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

struct HtmlImportSession;

// Object kinds of the placeholders (object table kinds).
namespace html_kind {
inline constexpr int32_t kTable = 3;
inline constexpr int32_t kAnchor = 4;
inline constexpr int32_t kNote = 5;
inline constexpr int32_t kRule = 6;
inline constexpr int32_t kPicture = 7;  // a picture or a movie
inline constexpr int32_t kKept = 8;
inline constexpr int32_t kApplet = 9;
inline constexpr int32_t kPlugIn = 10;
inline constexpr int32_t kMarquee = 11;
inline constexpr int32_t kMappedPicture = 12;
inline constexpr int32_t kTextPosition = 13;
inline constexpr int32_t kScript = 14;
inline constexpr int32_t kStyle = 15;
}  // namespace html_kind

// One embedded element of the model as the object table holds it. The pointers are the cell's:
// the table frees them with the cell.
struct HtmlSolidObject {
    plat::html::HtmlSolidRecord* record = nullptr;
    char16_t* linkUrl = nullptr;
    char16_t* linkTarget = nullptr;
    uint32_t solidTag = 0;
    int32_t solidType = 0;
    int32_t number = 0;
    uint32_t mapTag = 0;  // kind 12 only

    // The cell words of the kind (kinds 4-12, 14, 15); false for another kind or short words.
    [[nodiscard]] bool Pack(int32_t kind, std::span<HtmlObjectWord> words) const;
    // The object of a kind's cell words; false for another kind or short words.
    [[nodiscard]] bool Unpack(int32_t kind, std::span<const HtmlObjectWord> words);
    // A record word as a text (null when absent) or a 32-bit value.
    [[nodiscard]] const char16_t* Text(int word) const;
    [[nodiscard]] int32_t Value(int word) const;
};

// The builder of one placeholder: kind, its cell words and q, the position right behind the
// placeholder in the body. 1 when the element was built (or needs nothing), 0 when the build
// fails.
[[nodiscard]] int32_t BuildHtmlObject(HtmlImportSession& session, int32_t kind, std::span<const HtmlObjectWord> words,
                                      int32_t q);

}  // namespace vlk
