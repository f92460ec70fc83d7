#include "control/convert/area_field_rebind.h"

#include <algorithm>
#include <array>

#include "control/textstore/text_field_access.h"

namespace vlk {
namespace {

constexpr int32_t kDateCharacters = 8;
constexpr int32_t kTimeCharacters = 5;
constexpr int32_t kPageNumberCharacters = 1;
constexpr int32_t kMaxFieldWidth = 0xFFFF;
// The shown units of a document-information field that its width counts; a longer text has
// the widest width already.
constexpr int32_t kShownTextCapacity = 0x1000;
// The key of a field's shown result.
constexpr int32_t kResultKey = 0;

// The bytes of a unit in code page 932: one for ASCII and half-width katakana, else two.
int32_t Cp932Bytes(char16_t unit) { return unit < 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F) ? 1 : 2; }

int32_t ShownTextBytes(CTextFieldAccess& access, int32_t pos) {
    std::array<char16_t, kShownTextCapacity> text;
    const int32_t n = access.GetParamText(pos, kResultKey, text.data(), kShownTextCapacity, nullptr);
    int32_t bytes = 0;
    for (int32_t i = 0; i < n; ++i) bytes += Cp932Bytes(text[static_cast<size_t>(i)]);
    return bytes;
}

}  // namespace

int32_t AreaFieldWidth(uint16_t kind, int32_t shownBytes, int32_t charSize) {
    int32_t characters = 0;
    switch (kind) {
        case kDateFieldKind: characters = kDateCharacters; break;
        case kTimeFieldKind: characters = kTimeCharacters; break;
        case kPageNumberFieldKind: characters = kPageNumberCharacters; break;
        case kDocInfoFieldKind: characters = std::max(shownBytes, 0); break;
        default: return -1;
    }
    const int64_t width = static_cast<int64_t>(characters) * (std::max(charSize, 0) / 2);
    return static_cast<int32_t>(std::min<int64_t>(width, kMaxFieldWidth));
}

int32_t RebindAreaFields(CTextStore& store, ITextDocument* model, int32_t charSize) {
    if (charSize <= 0) return 0;
    CTextFieldAccess access(&store, model);
    for (int32_t pos = 0; access.NextFieldAt(pos, -1) == 1;) {
        const uint16_t kind = access.GetFieldKind(pos);
        const int32_t shownBytes = kind == kDocInfoFieldKind ? ShownTextBytes(access, pos) : 0;
        const int32_t width = AreaFieldWidth(kind, shownBytes, charSize);
        if (width >= 0 && access.GetFieldWord(pos) != width &&
            access.SetFieldWord(pos, static_cast<uint16_t>(width)) == 0) {
            return 0;
        }
        // On into the field's parameters, where nested fields stand.
        const int32_t next = access.SkipFieldHeader(pos);
        if (next <= pos) break;
        pos = next;
    }
    return 1;
}

}  // namespace vlk
