#pragma once
// The spell-check engine: English (or any hunspell language) words checked against a dictionary
// pair, an affix file and a word list, with suggestions for a misspelt word and words added for
// the session. Words come from documents and are untrusted: a word longer than kMaxSpellWordUnits,
// empty, holding a NUL, a space or an unpaired surrogate, or not expressible in the dictionary's
// encoding is no word and is neither checked nor passed to the engine.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr size_t kMaxSpellWordUnits = 100;
inline constexpr size_t kMaxSpellSuggestions = 20;
// The largest dictionary file opened.
inline constexpr size_t kMaxSpellDictionaryBytes = 64u << 20;
// The system's dictionary folder and its English pair.
inline constexpr std::string_view kSystemSpellFolder = "/usr/share/hunspell";
inline constexpr std::string_view kDefaultSpellLanguage = "en_US";

enum class SpellResult {
    kCorrect,
    kMisspelt,
    kNotAWord,
};

class SpellChecker {
public:
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The engine over the pair; null when a file is missing, no regular file, larger than
    // kMaxSpellDictionaryBytes, or the dictionary's encoding is neither UTF-8 nor ISO8859-1.
    static std::unique_ptr<SpellChecker> Open(const std::string& affixPath, const std::string& wordsPath);
    // The pair <folder>/<language>.aff and .dic.
    static std::unique_ptr<SpellChecker> OpenLanguage(std::string_view folder = kSystemSpellFolder,
                                                      std::string_view language = kDefaultSpellLanguage);

    SpellResult Check(std::u16string_view word) const;
    // At most `limit` (and kMaxSpellSuggestions) replacements for the word, best first; none for
    // a correct word or no word.
    std::vector<std::u16string> Suggestions(std::u16string_view word, size_t limit = kMaxSpellSuggestions) const;
    // The word counts as correct until the engine is closed; false for no word.
    bool AddWord(std::u16string_view word);

private:
    struct Engine;
    explicit SpellChecker(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> engine_;
};

}  // namespace plat
