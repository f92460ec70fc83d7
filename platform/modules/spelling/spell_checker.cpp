/*
 * Checks words against a Hunspell dictionary pair, converting between UTF-16 and the dictionary's
 * own encoding at the boundary. Opening tests both files, creates the Hunspell handle and settles
 * the encoding once; the later calls rely on that choice. Check, Suggestions and AddWord first
 * pass the word through Encoded, and a word it turns down never reaches Hunspell. Added words live
 * in the same handle that the other two consult.
 */
#include "platform/modules/spelling/spell_checker.h"

#include <hunspell.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/util/utf16_string.h"

namespace plat {
namespace {

// The error_code overloads report failure without throwing. The size is read before the error is
// tested, so a failed query counts as not openable.
bool IsOpenableDictionary(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size <= kMaxSpellDictionaryBytes;
}

// The limit counts UTF-16 units, so a surrogate pair uses two of the 100. A NUL must be refused
// because the encoded word is handed on as a C string, which would end there.
bool IsWordShape(std::u16string_view word) {
    if (word.empty() || word.size() > kMaxSpellWordUnits || !Utf16IsWellFormed(word)) return false;
    for (const char16_t unit : word) {
        if (unit == u'\0' || unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n') return false;
    }
    return true;
}

}  // namespace

struct SpellChecker::Engine {
    Hunhandle* handle = nullptr;
    bool latin1 = false;  // the dictionary's encoding is ISO8859-1, else UTF-8

    ~Engine() {
        if (handle) Hunspell_destroy(handle);
    }

    // The word in the dictionary's encoding; none for no word.
    std::optional<std::string> Encoded(std::u16string_view word) const {
        if (!IsWordShape(word)) return std::nullopt;
        if (!latin1) return Utf16ToUtf8(word);
        std::string bytes;
        for (const char16_t unit : word) {
            // Latin-1 bytes equal the first 256 code points: é (U+00E9) becomes byte E9, while €
            // (U+20AC) has no byte and the word is refused.
            if (unit > 0xFF) return std::nullopt;
            bytes.push_back(static_cast<char>(unit));
        }
        return bytes;
    }

    std::u16string Decoded(const char* text) const {
        const std::string_view bytes(text);
        if (!latin1) return Utf8ToUtf16(bytes);
        std::u16string word;
        // Where char is signed, byte E9 would widen to FFE9 without the step through unsigned
        // char.
        for (const char byte : bytes) word.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
        return word;
    }
};

SpellChecker::SpellChecker(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

SpellChecker::~SpellChecker() = default;

std::unique_ptr<SpellChecker> SpellChecker::Open(const std::string& affixPath, const std::string& wordsPath) {
    if (!IsOpenableDictionary(affixPath) || !IsOpenableDictionary(wordsPath)) return nullptr;
    auto engine = std::make_unique<Engine>();
    engine->handle = Hunspell_create(affixPath.c_str(), wordsPath.c_str());
    if (!engine->handle) return nullptr;
    const char* encoding = Hunspell_get_dic_encoding(engine->handle);
    const std::string_view name = encoding ? encoding : "";
    if (name == "ISO8859-1") {
        engine->latin1 = true;
    } else if (name != "UTF-8") {
        // Leaving here destroys the engine, whose destructor releases the handle.
        return nullptr;
    }
    return std::unique_ptr<SpellChecker>(new SpellChecker(std::move(engine)));
}

std::unique_ptr<SpellChecker> SpellChecker::OpenLanguage(std::string_view folder, std::string_view language) {
    const std::string base = std::string(folder) + "/" + std::string(language);
    return Open(base + ".aff", base + ".dic");
}

SpellResult SpellChecker::Check(std::u16string_view word) const {
    const std::optional<std::string> encoded = engine_->Encoded(word);
    if (!encoded) return SpellResult::kNotAWord;
    return Hunspell_spell(engine_->handle, encoded->c_str()) != 0 ? SpellResult::kCorrect : SpellResult::kMisspelt;
}

std::vector<std::u16string> SpellChecker::Suggestions(std::u16string_view word, size_t limit) const {
    std::vector<std::u16string> found;
    const std::optional<std::string> encoded = engine_->Encoded(word);
    if (!encoded || Hunspell_spell(engine_->handle, encoded->c_str()) != 0) return found;
    char** list = nullptr;
    const int count = Hunspell_suggest(engine_->handle, &list, encoded->c_str());
    // A limit of 50 gives 20, and a limit of 0 gives none.
    const size_t wanted = limit < kMaxSpellSuggestions ? limit : kMaxSpellSuggestions;
    for (int i = 0; i < count && found.size() < wanted; ++i) found.push_back(engine_->Decoded(list[i]));
    // The list is freed with Hunspell's full count, not the number kept; the results are already
    // decoded copies.
    if (list) Hunspell_free_list(engine_->handle, &list, count);
    return found;
}

bool SpellChecker::AddWord(std::u16string_view word) {
    const std::optional<std::string> encoded = engine_->Encoded(word);
    // Hunspell_add returns 0 on success.
    return encoded && Hunspell_add(engine_->handle, encoded->c_str()) == 0;
}

}  // namespace plat
