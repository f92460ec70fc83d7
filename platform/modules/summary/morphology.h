#pragma once
// Word segmentation of Japanese text through MeCab and its UTF-8 IPA dictionary: the words of
// a text with their kind (noun, proper noun, other), which the summary engine weighs. The
// dictionary's folder is fixed when the program is built.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace plat::morphology {

enum class WordKind : uint8_t {
    kOther,       // particles, endings, symbols, numbers, pronouns and other function words
    kNoun,        // a content noun
    kProperNoun,  // a name of a person, organisation or place
};

struct Word {
    size_t offset = 0;  // in bytes of the UTF-8 text
    size_t length = 0;  // bytes
    WordKind kind = WordKind::kOther;
};

class Segmenter {
public:
    using Sink = void (*)(void* context, const Word& word);

    // A segmenter over the process's one dictionary, which is loaded on first use; null when
    // the dictionary cannot be loaded.
    static std::unique_ptr<Segmenter> Open();
    ~Segmenter();
    Segmenter(const Segmenter&) = delete;
    Segmenter& operator=(const Segmenter&) = delete;

    // Hands every word of the text to the sink, in order; false when the text cannot be
    // segmented (nothing or only the first words handed out).
    [[nodiscard]] bool Segment(std::string_view utf8, Sink sink, void* context);

private:
    struct Parts;
    explicit Segmenter(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace plat::morphology
