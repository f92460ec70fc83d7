#pragma once
// The links pass of the HTML import: each hyperlink of the model becomes a hyperlink field
// (kind 72) around its text in the body, its target resolved against the page and made
// relative to it, and every unit inserted is reported to the model so that its positions stay
// in step with the text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

class CTextStore;
struct HtmlImportSession;

inline constexpr uint16_t kHtmlLinkFieldKind = 72;
inline constexpr uint32_t kHtmlLinkFieldFlags = 0x10325;

// One link: its text from start to last (the last unit included), its target and frame target.
struct HtmlLinkSpan {
    int32_t start = 0;
    int32_t last = 0;
    std::u16string_view target;
    std::u16string_view frameTarget;
};

// Told of each insertion (position, units) in the order they were made.
using HtmlInsertReport = std::function<void(int32_t position, int32_t count)>;

// Makes the link's text a hyperlink field: the 12-unit field item (its first unit in the link
// look: underline 1, blue text and line), parameter 0 (value 1) around the text, parameter 1
// with the target and parameter 2 with the frame target. The units inserted, the insertions
// reported afterwards; 0 with the text unchanged and nothing reported when the span does not
// lie in the text (before its end mark) or an insertion fails.
[[nodiscard]] int32_t InsertHyperlinkField(CTextStore& store, const HtmlLinkSpan& link, const HtmlInsertReport& report);

// The target as the field stores it: a target that names a file, when the link has a base of
// its own, resolved against the page's URL with that base and made relative to the page (empty
// when that fails); otherwise, or when it cannot be resolved, the target as written. None when
// memory runs out.
[[nodiscard]] std::optional<std::u16string> StoredLinkTarget(std::u16string_view target, const char16_t* linkBase,
                                                             std::u16string_view pageUrl);

// The pass over the session's model and body: 1 when every link was handled (a failing query
// of the model ends the pass), 0 when a target could not be copied.
[[nodiscard]] int32_t ConvertHtmlLinks(HtmlImportSession& session);

}  // namespace vlk
