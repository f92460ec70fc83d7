#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/convert/address_splitter.h"

namespace vlk {
namespace {

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | unit >> 6);
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | unit >> 12);
            out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

std::string Joined(const AddressParts& parts) {
    return Utf8(parts.prefecture) + "/" + Utf8(parts.city) + "/" + Utf8(parts.town) + "/" + Utf8(parts.block) + "/" +
           Utf8(parts.rest);
}

TEST(SplitJapaneseAddress, CutsAddressesIntoTheirFiveParts) {
    struct Case {
        std::u16string_view address;
        const char* parts;
    };
    const Case cases[] = {
        {u"神奈川県横浜市中区山下町", "神奈川県/横浜市/中区/山下町/"},
        {u"神奈川県横浜市中区山下町1-2", "神奈川県/横浜市/中区/山下町/1-2"},
        // A city exception name: the city ends at its second delimiter.
        {u"三重県四日市市諏訪町", "三重県/四日市市/諏訪町//"},
        {u"東京都東村山市本町1", "東京都/東村山市/本町/1/"},
        // Nothing that ends a town: the town runs to the end.
        {u"東京都千代田区丸の内一丁目", "東京都/千代田区/丸の内一丁目//"},
        {u"北海道札幌市中央区北一条西", "北海道/札幌市/中央区/北一条西/"},
        // No prefecture: the city starts at 0; 府 of 太宰府市 ends no prefecture.
        {u"横浜市中区山下町", "/横浜市/中区/山下町/"},
        {u"太宰府市観世音寺", "/太宰府市/観世音寺//"},
        // A delimiter at the city's first unit does not count.
        {u"東京都町田市原町田", "東京都/町田市/原町/田/"},
        {u"東京都西多摩郡檜原村本宿", "東京都/西多摩郡/檜原村/本宿/"},
        // 原町市 counts unless a town name holds it; 新市町 only at the start.
        {u"福島県原町市本町", "福島県/原町市/本町//"},
        {u"福島県伊達郡保原町市柳町", "福島県/伊達郡/保原町/市柳町/"},
        {u"新市町新市", "/新市町/新市//"},
        // A street after 町: through 通り when the address holds 町通り.
        {u"京都府京都市中京区寺町通り二条", "京都府/京都市中京区/寺町通り/二条/"},
        {u"", "////"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Joined(SplitJapaneseAddress(c.address)), c.parts) << Utf8(c.address);
    }
}

TEST(SplitJapaneseAddress, PartsStayInsideTheAddress) {
    // Rules that end a part after the unit found, at the very end of an address.
    const std::u16string_view addresses[] = {
        u"町通", u"村町", u"区", u"市", u"町通り", u"中村本町", u"中村中町通", u"鹿町町", u"大町町町",
        u"東京都港区町通り町通", u"東村町田村町", u"島ヶ原村区", u"深草町通町町通", u"京都府", u"東京",
        u"ょょょ", u"能登島町通",
    };
    for (const std::u16string_view address : addresses) {
        const AddressParts parts = SplitJapaneseAddress(address);
        EXPECT_EQ(parts.prefecture + parts.city + parts.town + parts.block + parts.rest, address) << Utf8(address);
        const size_t city = SplitCity(address, SplitPrefecture(address));
        EXPECT_LE(SplitTown(address, city), address.size()) << Utf8(address);
        EXPECT_LE(SplitBlock(address, SplitTown(address, city)), address.size()) << Utf8(address);
    }
}

TEST(SplitJapaneseAddress, StepsStartingAtTheEndGiveEmptyParts) {
    const std::u16string_view address = u"東京都";
    EXPECT_EQ(SplitPrefecture(address), 3u);
    EXPECT_EQ(SplitCity(address, 3), 3u);
    EXPECT_EQ(SplitTown(address, 3), 3u);
    EXPECT_EQ(SplitBlock(address, 3), 3u);
    EXPECT_EQ(SplitTown(address, 7), 3u);
}

}  // namespace
}  // namespace vlk
