#pragma once
// The demo's look through the area contexts: what a body paragraph, the footnote area and the
// top decoration area resolve for their characters and paragraphs, with the level each value
// came from, and the grid geometry of each area.

namespace khost::demo {

class DemoDocument;

// Gives the second body paragraph the text style "本文" and prints the three areas; false
// when a context cannot be made or the style cannot be set.
[[nodiscard]] bool ShowAreaContexts(DemoDocument& document);

}  // namespace khost::demo
