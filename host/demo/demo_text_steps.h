#pragma once
// The document demo's work on the body text: the import, then a field, three marks and a
// deletion that is undone and redone, each reported as it happens.

#include <cstdint>
#include <string>
#include <string_view>

namespace khost::demo {

class DemoDocument;

// Where the demo works in the body: the end of the first paragraph (the title of the built-in
// text), the paragraph it deletes and the places of its three marks. A text of fewer than four
// paragraphs is cut in thirds instead.
struct TextPlaces {
    int32_t firstParagraphEnd = 0;
    int32_t firstMark = 0;
    int32_t deleteStart = 0;
    int32_t deleteLength = 0;
    int32_t middleMark = 0;
    int32_t lastMark = 0;
    int32_t paragraphs = 0;
};

// Imports the text (read from source) into the empty body as one undo step and chooses the
// places; false when nothing was imported.
[[nodiscard]] bool ImportBodyText(DemoDocument& document, std::u16string_view text, const std::string& source, TextPlaces& places);

// A document-information field at the end of the first paragraph, the three marks, and the
// deletion of the chosen paragraph undone and redone, each its own undo step. The places
// follow the field. False when a step fails or the undo does not give the text back.
[[nodiscard]] bool EditBodyText(DemoDocument& document, TextPlaces& places);

}  // namespace khost::demo
