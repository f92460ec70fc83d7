// The postcard settings file (see postcard_settings.h).

#include "control/frameobjects/postcard_settings.h"

#include <array>
#include <fstream>

#include "control/convert/postcard_box_keys.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "platform/util/path_map.h"

namespace vlk {

namespace {

constexpr std::u16string_view kFolderKey = u"SOFTWARE\\VizaRidire\\Common\\Setup\\Folder";
constexpr std::u16string_view kFolderValue = u"VuDave1Ravaz";
constexpr std::string_view kFileName = "vlhgk.ini";

// No '\n' here because IniText has already split the text at it; '\r' is listed so that lines
// ending in CR LF lose the CR.
bool IsBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Invalid bytes are replaced rather than refused, and a conversion that gives nothing becomes an
// empty string, so callers never have to handle a failed decode.
std::u16string Decode(std::string_view bytes) {
    return plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(std::u16string());
}

// The first kMaxValueBytes bytes of a value, never cutting a two-byte character in half.
std::string_view CutValue(std::string_view value) {
    if (value.size() <= CPostcardBoxTable::kMaxValueBytes) return value;
    size_t end = 0;
    // Steps over whole characters until the next one would pass the limit. After 49 two-byte
    // characters end is 98, and another would reach 100 > 99, so 98 bytes are kept.
    while (end < value.size()) {
        const size_t width = plat::IsCp932LeadByte(static_cast<uint8_t>(value[end])) ? 2 : 1;
        if (end + width > CPostcardBoxTable::kMaxValueBytes) break;
        end += width;
    }
    return value.substr(0, end);
}

// The value of a key in a section as the profile service finds it: the first section of the
// name, the first line of the key in it, blanks and a pair of enclosing quotes taken off.
// Section and key names compare without regard to ASCII case.
class IniText {
public:
    // The entries keep views into bytes instead of copies, so the buffer must outlive this object
    // and whatever Find returned. Section and key names are decoded into strings of their own.
    explicit IniText(std::string_view bytes) {
        size_t at = 0;
        int32_t section = -1;
        while (at < bytes.size()) {
            size_t end = bytes.find('\n', at);
            if (end == std::string_view::npos) end = bytes.size();
            const std::string_view line = Trim(bytes.substr(at, end - at));
            // Moved on before the checks below, so that every continue still advances to the next
            // line.
            at = end + 1;
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                const size_t close = line.find(']');
                // A header without its closing bracket takes the rest of the line as the name. In
                // "[ab]" the bracket is at 3, so 3 - 1 = 2 characters are taken.
                const std::u16string name = Decode(Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
                section = -1;
                // A header whose name was seen before reopens that section, which keeps the names
                // in sections_ unique. Find relies on this when it stops at the first match.
                for (size_t i = 0; i < sections_.size(); ++i) {
                    if (Same(sections_[i].name, name)) section = static_cast<int32_t>(i);
                }
                if (section < 0) {
                    sections_.push_back({name, {}});
                    section = static_cast<int32_t>(sections_.size() - 1);
                }
                continue;
            }
            const size_t equals = line.find('=');
            // Lines before the first header and lines without an equals sign carry no value. Only
            // the first equals sign splits, so later ones stay in the value.
            if (section < 0 || equals == std::string_view::npos) continue;
            Section& into = sections_[static_cast<size_t>(section)];
            std::u16string key = Decode(Trim(line.substr(0, equals)));
            bool known = false;
            // The first line of a key wins: after "a=1" a later "A=2" is dropped.
            for (const auto& entry : into.entries) known = known || Same(entry.first, key);
            // Blanks go before the quotes do, so blanks inside the quotes survive.
            if (!known) into.entries.emplace_back(std::move(key), Unquote(Trim(line.substr(equals + 1))));
        }
    }

    // A key present with nothing after its equals sign gives an empty view, not nullopt;
    // ReadSettings refuses both.
    std::optional<std::string_view> Find(std::u16string_view section, std::u16string_view key) const {
        for (const Section& each : sections_) {
            if (!Same(each.name, section)) continue;
            for (const auto& entry : each.entries) {
                if (Same(entry.first, key)) return entry.second;
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    struct Section {
        std::u16string name;
        std::vector<std::pair<std::u16string, std::string_view>> entries;
    };

    static std::string_view Unquote(std::string_view value) {
        // The size check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            return value.substr(1, value.size() - 2);
        }
        return value;
    }
    static bool Same(std::u16string_view a, std::u16string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }

    std::vector<Section> sections_;
};

}  // namespace

// Since a stray character is a digit 0, leading blanks do no harm (" 150" is 150) but inner ones
// change the number: "12.5" becomes 1205.
std::optional<CPostcardBox> ParsePostcardBox(std::u16string_view value) {
    std::array<int32_t, 4> numbers{};
    size_t index = 0;
    for (const char16_t unit : value) {
        if (unit == u',') {
            // A fourth comma ends the parse, so whatever follows the fourth number is ignored.
            if (++index == numbers.size()) break;
            continue;
        }
        const int32_t digit = unit >= u'0' && unit <= u'9' ? unit - u'0' : 0;
        // Tested before multiplying, so the number can never overflow. With 10000 so far, a 0
        // passes (10000 > 10000 is false) and gives 100000, while a 1 fails (10000 > 99999 / 10 =
        // 9999).
        if (numbers[index] > (CPostcardBoxTable::kMaxCoordinate - digit) / 10) return std::nullopt;
        numbers[index] = numbers[index] * 10 + digit;
    }
    return CPostcardBox{numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool CPostcardBoxTable::ReadSettings(std::string_view fileBytes) {
    boxes_.clear();
    if (fileBytes.size() > kMaxFileBytes) return false;
    const IniText text(fileBytes);
    // Collected apart and moved into boxes_ only when complete, so a bad value late in the file
    // cannot leave half a table. The order, card by card and key by key, must agree with
    // PostcardBoxIndex, which GetBox uses.
    std::vector<CPostcardBox> boxes;
    for (size_t card = 0; card < kPostcardCardCount; ++card) {
        for (size_t key = 0; key < kPostcardKeysPerCard; ++key) {
            const std::optional<std::string_view> value = text.Find(PostcardSectionName(card), PostcardBoxKeyName(key));
            if (!value || value->empty()) return false;
            const std::optional<CPostcardBox> box = ParsePostcardBox(Decode(CutValue(*value)));
            // A box must have an extent: the digit's size and scale are measured from it.
            if (!box || box->right <= box->left || box->bottom <= box->top) return false;
            boxes.push_back(*box);
        }
    }
    boxes_ = std::move(boxes);
    return true;
}

bool CPostcardBoxTable::ReadSettingsFile() {
    boxes_.clear();
    const std::optional<std::string> path = GetPostcardSettingsPath();
    if (!path) return false;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return false;
    // One byte more than the limit is asked for, so that an oversized file arrives as 262145 bytes
    // and ReadSettings refuses it by its size instead of parsing a truncated text.
    std::string bytes(kMaxFileBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A shorter file ends the read early and sets the stream's fail state, so the count read, not
    // that state, decides the length.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return ReadSettings(bytes);
}

// The pointer goes into boxes_ and is good only until the table is read again. The digit limit
// depends on the box set, and the last size check covers a table that is still empty.
const CPostcardBox* CPostcardBoxTable::GetBox(size_t cardIndex, size_t boxSet, size_t digit) const {
    if (cardIndex >= kPostcardCardCount || boxSet >= kPostcardBoxSetCount || digit >= PostcardBoxSetSize(boxSet)) {
        return nullptr;
    }
    const size_t index = PostcardBoxIndex(cardIndex, boxSet, digit);
    return index < boxes_.size() ? &boxes_[index] : nullptr;
}

std::optional<std::string> GetPostcardSettingsPath() {
    plat::RegistryValue value;
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::LocalMachine, kFolderKey, kFolderValue, value) !=
        plat::RegStatus::Success) {
        return std::nullopt;
    }
    const std::u16string* folderText = value.AsString();
    if (folderText == nullptr) return std::nullopt;
    const std::optional<std::string> folder = plat::ProcessPathMapper().ToLocalAbsolute(*folderText);
    return folder ? plat::JoinPath(*folder, kFileName) : std::nullopt;
}

}  // namespace vlk
