#include "control/convert/address_splitter.h"

#include <algorithm>
#include <array>

namespace vlk {

namespace {

constexpr std::array<std::u16string_view, 47> kPrefectures = {
    u"北海道", u"青森県", u"岩手県", u"宮城県", u"秋田県", u"山形県", u"福島県", u"茨城県",
    u"栃木県", u"群馬県", u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"山梨県", u"長野県",
    u"新潟県", u"富山県", u"石川県", u"福井県", u"岐阜県", u"静岡県", u"愛知県", u"三重県",
    u"滋賀県", u"京都府", u"大阪府", u"兵庫県", u"奈良県", u"和歌山県", u"鳥取県", u"島根県",
    u"岡山県", u"広島県", u"山口県", u"徳島県", u"香川県", u"愛媛県", u"高知県", u"福岡県",
    u"佐賀県", u"長崎県", u"熊本県", u"大分県", u"宮崎県", u"鹿児島県", u"沖縄県",
};

// Names that begin an address without a prefecture although a prefecture suffix stands in them.
constexpr std::array<std::u16string_view, 6> kNoPrefectureStarts = {
    u"北諸県郡", u"西諸県郡", u"東諸県郡", u"四街道市", u"水海道市", u"太宰府市",
};

// Names in which a city delimiter stands inside the name: the city ends at the second one.
constexpr std::array<std::u16string_view, 28> kCityExceptions = {
    u"大和郡山市", u"四日市市", u"八日市市", u"廿日市市", u"今市市", u"蒲郡市", u"高市郡",
    u"小郡市", u"余市郡", u"十日町市", u"東村山市", u"武蔵村山市", u"羽村市", u"田村郡",
    u"大村市", u"八日市場市", u"中村市", u"北村山郡", u"西村山郡", u"東村山郡", u"大町市",
    u"鹿町町", u"二町町", u"大町町", u"中村中町", u"中村本町", u"深草町通町", u"町通り",
};
// "原町市" counts unless the address holds one of these, where 原町 ends a town before 市.
constexpr std::u16string_view kHaramachiCity = u"原町市";
constexpr std::array<std::u16string_view, 5> kHaramachiTowns = {
    u"保原町市柳町", u"水原町市野山", u"藤原町市場", u"中川原町市原", u"三原町市",
};
// Exceptions only at the very start of the address.
constexpr std::array<std::u16string_view, 2> kCityExceptionStarts = {u"新市町", u"小郡町"};

bool Contains(std::u16string_view address, std::u16string_view name) {
    return address.find(name) != std::u16string_view::npos;
}

template <size_t N>
bool ContainsAny(std::u16string_view address, const std::array<std::u16string_view, N>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::u16string_view name) { return Contains(address, name); });
}

template <size_t N>
bool StartsWithAny(std::u16string_view address, const std::array<std::u16string_view, N>& names) {
    return std::any_of(names.begin(), names.end(), [&](std::u16string_view name) { return address.starts_with(name); });
}

bool IsPrefectureSuffix(char16_t unit) { return unit == u'都' || unit == u'道' || unit == u'府' || unit == u'県'; }

bool IsCityDelimiter(char16_t unit) {
    return unit == u'市' || unit == u'郡' || unit == u'区' || unit == u'町' || unit == u'村' || unit == u'ょ';
}

bool IsTownSuffix(char16_t unit) { return unit == u'区' || unit == u'町' || unit == u'村'; }

bool HasCityException(std::u16string_view address) {
    return ContainsAny(address, kCityExceptions) ||
           (Contains(address, kHaramachiCity) && !ContainsAny(address, kHaramachiTowns)) ||
           StartsWithAny(address, kCityExceptionStarts);
}

// The scan position of a town or block step: b the unit at the position, d the one after it
// (0 at the end).
struct Scan {
    std::u16string_view address;
    size_t at;

    char16_t b() const { return address[at]; }
    char16_t d() const { return at + 1 < address.size() ? address[at + 1] : char16_t{0}; }
    bool last() const { return at + 1 == address.size(); }
    size_t unitsAfter() const { return address.size() - at - 1; }
    // The position after a part that ends `extra` units after b, kept inside the address.
    size_t endAfter(size_t extra) const { return std::min(at + 1 + extra, address.size()); }
};

}  // namespace

size_t SplitPrefecture(std::u16string_view address) {
    if (StartsWithAny(address, kNoPrefectureStarts) || !ContainsAny(address, kPrefectures)) return 0;
    if (address.size() > 2 && IsPrefectureSuffix(address[2])) return 3;
    if (address.size() > 3 && IsPrefectureSuffix(address[3])) return 4;
    // A prefecture name further on without a suffix at the start: no prefecture part.
    return 0;
}

size_t SplitCity(std::u16string_view address, size_t start) {
    const int wanted = HasCityException(address) ? 2 : 1;
    int found = 0;
    for (size_t at = start + 1; at < address.size(); ++at) {
        if (IsCityDelimiter(address[at]) && ++found == wanted) return at + 1;
    }
    // The end of the address counts as the last delimiter, and a part ending there is empty.
    return std::min(start, address.size());
}

size_t SplitTown(std::u16string_view address, size_t start) {
    if (start >= address.size() || address.starts_with(u"中村本町")) return std::min(start, address.size());
    const bool sameTownTwice = Contains(address, u"鹿町町") || Contains(address, u"大町町") || Contains(address, u"二町町");
    const bool notoJima = Contains(address, u"能登島町通");
    const bool machiDori = Contains(address, u"町通り");
    const bool shimagahara = Contains(address, u"島ヶ原村");
    const bool higashimuraMachida = Contains(address, u"東村町田");
    for (Scan s{address, start}; s.at < address.size(); ++s.at) {
        const size_t k = s.at - start;
        if (!s.last() && !(k >= 1 && IsTownSuffix(s.b()))) continue;
        if (s.b() == u'区' || s.last()) return s.endAfter(0);
        if (s.b() == u'町') {
            if (s.d() == u'町') {
                if (sameTownTwice) continue;
                return s.endAfter(0);
            }
            if (s.d() == u'通') {
                if (notoJima) return s.endAfter(0);
                if (machiDori) return s.endAfter(2);
                return s.endAfter(s.unitsAfter() >= 3 ? 1 : 0);
            }
            return s.endAfter(0);
        }
        // 村
        if (s.d() != u'区' && s.d() != u'町') return s.endAfter(0);
        if ((k >= 3 && (shimagahara || s.unitsAfter() >= 2)) || higashimuraMachida) return s.endAfter(0);
    }
    return address.size();
}

size_t SplitBlock(std::u16string_view address, size_t start) {
    if (start >= address.size()) return std::min(start, address.size());
    const bool machiDori = Contains(address, u"町通り");
    const bool fukakusa = Contains(address, u"深草町通町");
    const bool nakamura = Contains(address, u"中村中町") || Contains(address, u"中村本町");
    for (Scan s{address, start}; s.at < address.size(); ++s.at) {
        const size_t k = s.at - start;
        if (!s.last() && !(k >= 1 && IsTownSuffix(s.b()))) continue;
        if (s.b() == u'町' && s.d() == u'通' && (fukakusa || machiDori || s.unitsAfter() >= 3)) {
            return s.endAfter(machiDori || fukakusa ? 2 : 1);
        }
        if (s.b() == u'村' && s.d() == u'町' && (s.unitsAfter() < 2 || k < 3)) continue;
        if (s.d() == u'区') continue;
        if (nakamura && !s.last()) continue;
        return s.endAfter(0);
    }
    return address.size();
}

AddressParts SplitJapaneseAddress(std::u16string_view address) {
    AddressParts parts;
    const size_t prefectureEnd = SplitPrefecture(address);
    const size_t cityEnd = SplitCity(address, prefectureEnd);
    const size_t townEnd = SplitTown(address, cityEnd);
    const size_t blockEnd = SplitBlock(address, townEnd);
    parts.prefecture = address.substr(0, prefectureEnd);
    parts.city = address.substr(prefectureEnd, cityEnd - prefectureEnd);
    parts.town = address.substr(cityEnd, townEnd - cityEnd);
    parts.block = address.substr(townEnd, blockEnd - townEnd);
    parts.rest = address.substr(blockEnd);
    return parts;
}

}  // namespace vlk
