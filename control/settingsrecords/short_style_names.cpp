/*
 * Fits style names into fixed code-page 932 fields and keeps the shortened ones distinct. A name
 * is converted with a byte limit. If it was cut, a buffer ends it in a tilde and number, which the
 * list raises until no taken name matches. The list's state spans one write, so fitting names must
 * be reserved before the first long name is shortened.
 */
#include "control/settingsrecords/short_style_names.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "platform/text/code_page_932.h"
#include "platform/text/code_page_932_bounded.h"

namespace vlk::settings_records {
namespace {

// The code-page 932 form of a name, whole characters, at most 32 bytes, and whether it was cut.
// Nullopt when a character within those bytes has no form.
std::optional<plat::BoundedConversion> Convert(std::u16string_view name, std::string& out) {
    std::array<char, kShortNameMaxBytes> bytes{};
    const plat::BoundedConversion converted = plat::Utf16ToCp932Bounded(name, bytes);
    // An empty name is valid and gives an empty string; only a non-empty name that yields no bytes
    // is a failure.
    if (converted.length == 0 && !name.empty()) return std::nullopt;
    out.assign(bytes.data(), converted.length);
    return converted;
}

}  // namespace

void PutStyleNameField(std::span<uint8_t, kStyleNameFieldSize> field, std::string_view cp932Name) {
    // Clearing first leaves at least two NULs after a 32-byte name, so StyleNameOfField finds its
    // end.
    std::fill(field.begin(), field.end(), uint8_t{0});
    const size_t length = std::min(cp932Name.size(), kShortNameMaxBytes);
    std::copy_n(cp932Name.begin(), length, field.begin());
}

std::u16string StyleNameOfField(std::span<const uint8_t, kStyleNameFieldSize> field) {
    const auto* begin = reinterpret_cast<const char*>(field.data());
    // Without a NUL, find returns the end and all 34 bytes are the name.
    const size_t length = static_cast<size_t>(std::find(begin, begin + field.size(), '\0') - begin);
    return plat::Cp932ToUtf16(std::string_view(begin, length), plat::Cp932Invalid::kReplace).value_or(u"");
}

void CShortNameBuffer::Load(std::string_view text) {
    text_.assign(text.substr(0, kShortNameMaxBytes));
    kinds_.assign(text_.size(), kSingle);
    for (size_t i = 0; i < text_.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text_[i]);
        if (byte >= 32 && byte <= 126) continue;
        kinds_[i] = kLead;
        // The trail byte is stepped over because it may itself lie within 32..126 and would then
        // be marked as a single byte.
        if (i + 1 < text_.size()) kinds_[++i] = kTrail;
    }
    // A double-byte character cut at the end is dropped.
    if (!text_.empty() && kinds_.back() == kLead) {
        text_.pop_back();
        kinds_.pop_back();
    }
    tilde_ = -1;
}

// kinds_ still describes the loaded text after the tail is overwritten. That is enough here, since
// the tilde only moves left, over bytes not yet replaced.
int32_t CShortNameBuffer::TildeBefore(int32_t from) const {
    int32_t at = from - 1;
    if (at >= 0 && kinds_[static_cast<size_t>(at)] == kTrail) --at;
    return at < 1 ? -1 : at;
}

bool CShortNameBuffer::PlaceTilde() {
    // With 32 single bytes the tilde lands at byte 30 and the text is again 32 bytes long; if byte
    // 30 is a trail byte, the tilde goes to 29.
    const int32_t at = TildeBefore(static_cast<int32_t>(text_.size()) - 1);
    if (at < 0) return false;
    tilde_ = at;
    text_.resize(static_cast<size_t>(at));
    text_ += "~0";
    return true;
}

// Needs a successful PlaceTilde first. Nines turn to 0 from the right until a digit can take the
// carry. On false the digits are already zeroed, so the text is no longer usable.
bool CShortNameBuffer::Increment() {
    for (size_t i = text_.size(); i-- > static_cast<size_t>(tilde_) + 1;) {
        if (text_[i] != '9') {
            ++text_[i];
            return true;
        }
        text_[i] = '0';
    }
    const size_t digits = text_.size() - static_cast<size_t>(tilde_) - 1;
    // A full text ending in ~9 with the tilde at 30 becomes 29 bytes plus ~10; a shorter text
    // keeps its tilde and grows by one byte.
    if (text_.size() >= kShortNameMaxBytes) {
        const int32_t at = TildeBefore(tilde_);
        if (at < 0) return false;
        tilde_ = at;
    }
    text_.resize(static_cast<size_t>(tilde_));
    text_ += '~';
    text_ += '1';
    text_.append(digits, '0');
    return true;
}

void CShortNameList::Reserve(std::u16string_view name) {
    std::string bytes;
    const std::optional<plat::BoundedConversion> converted = Convert(name, bytes);
    if (converted && !converted->cut) taken_.insert(bytes);
}

CShortNameList::Result CShortNameList::MakeShortName(std::u16string_view name, std::string& out) {
    std::string bytes;
    const std::optional<plat::BoundedConversion> converted = Convert(name, bytes);
    if (!converted) return kFailed;
    // A fitting name is returned even if it is already taken, so two equal fitting names stay
    // equal.
    if (!converted->cut) {
        taken_.insert(bytes);
        out = std::move(bytes);
        return kUnchanged;
    }
    CShortNameBuffer buffer;
    buffer.Load(bytes);
    if (bytes.empty() || !buffer.PlaceTilde()) return kFailed;

    // Entries are keyed by the cut ending in ~0, so names with the same cut share one counter. The
    // second name has uses 1 and starts at ~1.
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.name == buffer.Text(); });
    if (found == entries_.end()) {
        entries_.push_back(Entry{buffer.Text(), 0});
    } else {
        ++found->uses;
        for (uint32_t i = 0; i < found->uses; ++i) {
            if (!buffer.Increment()) return kFailed;
        }
    }
    // A number that another written name already has goes on to the next free one; every step
    // gives a new name, so this ends within the count of names taken.
    while (taken_.contains(buffer.Text())) {
        if (!buffer.Increment()) return kFailed;
    }
    taken_.insert(buffer.Text());
    out = buffer.Text();
    return kShortened;
}

// Both go together: counters kept without their taken names would start the next write's numbers
// too high.
void CShortNameList::Clear() {
    entries_.clear();
    taken_.clear();
}

}  // namespace vlk::settings_records
