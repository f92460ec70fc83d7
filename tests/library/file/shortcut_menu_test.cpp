// The shortcut menu chosen for a context kind.
#include <gtest/gtest.h>

#include "library/file/shortcut_menus.h"

namespace klib::test {
namespace {

TEST(ShortcutMenuNameTest, KindsWithoutMenuAndTheRulesOfFramesAndTags) {
    EXPECT_EQ(FixedShortcutMenuName(1), u"通常行(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)");
    EXPECT_EQ(FixedShortcutMenuName(43), u"複数枠選択時");
    // A kind without a menu gives an empty name, whereas TagShortcutMenuName answers nullopt for a
    // tag without one. The two results have to be tested differently.
    for (const int32_t kind : {-1, 0, 18, 19, 23, 24, 31, 33, 41, 44, 1000}) EXPECT_TRUE(FixedShortcutMenuName(kind).empty()) << kind;

    struct Case {
        const char16_t* progId;
        bool clickableMap;
        bool hyperlink;
        const char16_t* menu;
    };
    // The clickable map is looked at before the hyperlink: the first row has both and gets the
    // map's menu. The program id picks the kind of frame, and an unknown or empty one falls back
    // to the menus for pasted frames.
    const Case cases[] = {
        {u"VL.PictureCtrl.1", true, true, u"クリッカブルマップ図枠上"},
        {u"VL.PictureCtrl.1", false, true, u"ハイパーリンク図枠上"},
        {u"VL.PictureCtrl.1", false, false, u"図枠選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)"},
        {u"VL.Chart.1", true, false, u"クリッカブルマップグラフ枠上"},
        {u"VL.MovieCtrl.1", false, false, u"ビデオ枠選択時"},
        {u"VL.Unknown.1", false, true, u"ハイパーリンク貼付枠上"},
        {u"", false, false, u"貼付枠選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)"},
    };
    for (const Case& item : cases) EXPECT_EQ(FrameShortcutMenuName(item.progId, item.clickableMap, item.hyperlink), item.menu);

    EXPECT_EQ(ZoomShortcutMenuName(1), u"倍率ボタン2(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)");
    EXPECT_EQ(ZoomShortcutMenuName(2), u"倍率ボタン(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)");
    // Zoom 0 has a menu of its own, so here zero does not mean that there is none.
    EXPECT_EQ(ZoomShortcutMenuName(0), u"倍率ﾎﾞﾀﾝ3");
    EXPECT_EQ(TagShortcutMenuName(10), u"エンティティ上");
    EXPECT_EQ(TagShortcutMenuName(4), std::nullopt);
}

}  // namespace
}  // namespace klib::test
