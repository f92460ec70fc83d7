/*
 * Reads an in-text item through a unit reader and returns its sub-kind and text.
 * ReadItemTextAtCaret selects the caret's text and supplies a reader whose offset 0 is the caret's
 * character index; ReadItemText then checks the header and the length before it allocates or reads
 * the body. Two sub-kinds pass their body through Convert, which loads the link-code library for
 * one call and releases it; other bodies are returned as they are. Failures caught at any of these
 * stages come back as nullopt.
 */
#include "control/automation/edit/item_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/textstore/text_accessor.h"
#include "platform/modules/link_code_library.h"
#include "platform/modules/module_table.h"
#include "platform/text/code_page_932.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr int32_t kHeaderUnits = 5;
constexpr char16_t kItemMark = 28;
constexpr char16_t kButtonItemType = 34;
constexpr int32_t kSubKindOffset = 8;
constexpr int32_t kBodyOffset = 10;
// The stored length exceeds the body by 14, while the body starts at unit 10: a length of 20 means
// 6 body units, at units 10 to 15.
constexpr int32_t kLengthOverBody = 14;
constexpr int32_t kSubKindShortCode = 10;
constexpr int32_t kSubKindLongCode = 3;
constexpr int32_t kShortCodeUnits = 3;
constexpr std::string_view kShortCodeEntry = "#23";
constexpr std::string_view kLongCodeEntry = "#10";
// The least field the entries are handed, and the most units taken of an answer.
constexpr size_t kFieldBytes = 256;
constexpr size_t kAnswerUnits = 256;

// Hands the units, in the 8-bit code page, to an entry of the link-code library in a zeroed
// field large enough for them and their NUL (never below 256 bytes); the answer in UTF-16.
std::optional<std::u16string> Convert(std::u16string_view units, std::string_view entryName) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(units);
    if (!bytes) return std::nullopt;
    // The extra byte keeps a terminating NUL after the copy: 300 bytes get a field of 301, 5 bytes
    // one of 256.
    std::vector<char> field(std::max(kFieldBytes, bytes->size() + 1), '\0');
    std::memcpy(field.data(), bytes->data(), bytes->size());
    plat::ModuleTable& modules = plat::TheModuleTable();
    const plat::ModuleTable::Handle library = modules.Load(plat::kLinkCodeLibraryName);
    if (library == nullptr) return std::nullopt;
    std::optional<std::u16string> answer;
    if (const plat::ModuleEntry* entry = modules.GetEntry(library, entryName)) {
        const plat::ModuleWord argument = reinterpret_cast<plat::ModuleWord>(field.data());
        if (const std::optional<plat::ModuleWord> result = entry->Call({&argument, 1}); result && *result != 0) {
            char* text = reinterpret_cast<char*>(*result);
            // The entry's result is a heap string that this function must free, so it is decoded
            // into its own string first.
            answer = plat::Cp932ToUtf16(text, plat::Cp932Invalid::kReplace);
            std::free(text);
            // The cut is made after decoding, so it counts UTF-16 units and not bytes.
            if (answer && answer->size() > kAnswerUnits) answer->resize(kAnswerUnits);
        }
    }
    static_cast<void>(modules.Free(library));  // loaded just above
    return answer;
}

}  // namespace

std::optional<CItemText> ReadItemText(const ItemUnitReader& read, int32_t available) {
    char16_t header[kBodyOffset] = {};
    // Checking the count first keeps the reader from being asked past the end; a zero or negative
    // count ends here too.
    if (available < kHeaderUnits || read(0, kHeaderUnits, header) != kHeaderUnits) return std::nullopt;
    if (header[0] != kItemMark || header[1] != 0 || header[4] != kButtonItemType) return std::nullopt;
    const uint32_t length = plat::JoinHalves(header[2], header[3]);
    // The body must lie inside the text: its length is checked before anything is allocated.
    if (length < kLengthOverBody) return std::nullopt;
    const uint64_t bodyUnits = length - kLengthOverBody;
    // The 64-bit sum cannot wrap for a huge length. Once it passes, the body size also fits the
    // int32_t casts below, and units 8 and 9 are known to exist.
    if (static_cast<uint64_t>(kBodyOffset) + bodyUnits > static_cast<uint64_t>(available)) return std::nullopt;
    if (read(kSubKindOffset, 2, header + kSubKindOffset) != 2) return std::nullopt;
    try {
        CItemText item;
        item.subKind = static_cast<int32_t>(plat::JoinHalves(header[kSubKindOffset], header[kSubKindOffset + 1]));
        std::u16string body(static_cast<size_t>(bodyUnits), u'\0');
        // An empty body (length 14) needs no read; a short read rejects the item.
        if (bodyUnits > 0 && read(kBodyOffset, static_cast<int32_t>(bodyUnits), body.data()) != static_cast<int32_t>(bodyUnits)) {
            return std::nullopt;
        }
        if (item.subKind == kSubKindShortCode) {
            // substr shortens itself when the body has fewer than three units, so a two-unit body
            // hands over both.
            std::optional<std::u16string> text =
                Convert(std::u16string_view(body).substr(0, kShortCodeUnits), kShortCodeEntry);
            if (!text) return std::nullopt;
            item.text = std::move(*text);
        } else if (item.subKind == kSubKindLongCode) {
            std::optional<std::u16string> text = Convert(body, kLongCodeEntry);
            if (!text) return std::nullopt;
            item.text = std::move(*text);
        } else {
            item.text = std::move(body);
        }
        return item;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<CItemText> ReadItemTextAtCaret(CEditPublic& root) {
    CEditCaret& caret = root.GetCaret();
    CEditParaCursor cursor(root.GetLayoutState());
    if (cursor.SelectText(static_cast<uint16_t>(caret.GetTextId())) == 0) return std::nullopt;
    CTextAccessor* accessor = cursor.GetTextAccessor();
    const int32_t position = caret.GetCharIndex();
    if (accessor == nullptr || position < 0) return std::nullopt;
    // A position at or past the end gives zero or less, which ReadItemText rejects.
    const int32_t available = accessor->GetLength() - position;
    return ReadItemText(
        [&cursor, position](int32_t offset, int32_t n, char16_t* out) { return cursor.ReadChars(position + offset, n, out); },
        available);
}

}  // namespace vlk
