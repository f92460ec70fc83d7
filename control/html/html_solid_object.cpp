/*
 * Converts a solid's record, link texts and tags to and from the flat words that the object table
 * stores. Both directions look up the same position table by kind, so a change of layout takes
 * effect in Pack and Unpack together. The words carry the pointers themselves, not copies of what
 * they point to.
 */
#include "control/html/html_object_builder.h"

namespace vlk {
namespace {

// Word positions of the two cell layouts.
struct SolidWords {
    int record, url, target, solidTag, type, number, mapTag;
};
// -1 means that the layout has no word for a map tag; Pack then skips it and Unpack gives 0.
constexpr SolidWords kElementWords{0, 1, 2, 3, 4, 5, -1};
// The mapped layout moves more than the map: the url is word 5 here but word 1 above.
constexpr SolidWords kMappedWords{0, 5, 6, 1, 2, 3, 4};

const SolidWords* WordsOf(int32_t kind) {
    if (kind == html_kind::kMappedPicture) return &kMappedWords;
    if ((kind >= html_kind::kAnchor && kind <= html_kind::kMarquee) || kind == html_kind::kScript ||
        kind == html_kind::kStyle) {
        return &kElementWords;
    }
    return nullptr;
}

}  // namespace

bool HtmlSolidObject::Pack(int32_t kind, std::span<HtmlObjectWord> words) const {
    const SolidWords* at = WordsOf(kind);
    if (at == nullptr || words.size() < HtmlObjectWordCount(kind)) return false;
    words[at->record] = reinterpret_cast<HtmlObjectWord>(record);
    words[at->url] = reinterpret_cast<HtmlObjectWord>(linkUrl);
    words[at->target] = reinterpret_cast<HtmlObjectWord>(linkTarget);
    words[at->solidTag] = solidTag;
    // Going through uint32_t avoids sign extension in a wider word: -1 is stored as 0xFFFFFFFF and
    // Unpack turns it back into -1.
    words[at->type] = static_cast<uint32_t>(solidType);
    words[at->number] = static_cast<uint32_t>(number);
    if (at->mapTag >= 0) words[at->mapTag] = mapTag;
    return true;
}

bool HtmlSolidObject::Unpack(int32_t kind, std::span<const HtmlObjectWord> words) {
    const SolidWords* at = WordsOf(kind);
    if (at == nullptr || words.size() < HtmlObjectWordCount(kind)) return false;
    record = reinterpret_cast<plat::html::HtmlSolidRecord*>(words[at->record]);
    linkUrl = reinterpret_cast<char16_t*>(words[at->url]);
    linkTarget = reinterpret_cast<char16_t*>(words[at->target]);
    solidTag = static_cast<uint32_t>(words[at->solidTag]);
    solidType = static_cast<int32_t>(static_cast<uint32_t>(words[at->type]));
    number = static_cast<int32_t>(static_cast<uint32_t>(words[at->number]));
    mapTag = at->mapTag >= 0 ? static_cast<uint32_t>(words[at->mapTag]) : 0;
    return true;
}

const char16_t* HtmlSolidObject::Text(int word) const {
    // A missing record or an index outside it gives null, so callers may ask for any word.
    if (record == nullptr || word < 0 || static_cast<size_t>(word) >= record->words.size()) return nullptr;
    return reinterpret_cast<const char16_t*>(record->words[static_cast<size_t>(word)]);
}

int32_t HtmlSolidObject::Value(int word) const {
    if (record == nullptr || word < 0 || static_cast<size_t>(word) >= record->words.size()) return 0;
    return static_cast<int32_t>(record->words[static_cast<size_t>(word)]);
}

}  // namespace vlk
