/*
 * Turns a context kind into a menu name, makes sure that the host has a menubar of that name, and
 * pops it up at the given position. Most names come from a table indexed by kind; a selected
 * frame, the zoom button and an SGML tag are named from the state of live host objects. A menubar
 * is read from the menu definition file only when the host has none of that name yet. The
 * zoom-button and rank-filter menus also need the preparer, which must have been set before either
 * is asked for.
 */
#include "library/file/shortcut_menus.h"

#include <array>

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kPopupMenubarKind = 2;
constexpr int32_t kMenuFileReadOnly = 1;

// Menu names by context kind; index 0 and the kinds chosen by the document stay empty.
constexpr std::array<std::u16string_view, 44> kFixedNames = {
    u"",
    u"通常行(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"先範囲指定時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"レイアウト枠内(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"先範囲指定時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"罫線枠内(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"罫線データ上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"均等割付上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"フィールド上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"リーダ上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"スペース上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"ルビ上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"参照文字上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"連番参照の対象の連番上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"脚注文字上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"ページスタイル区切り線上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"レイアウト枠選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"差込枠選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"",
    u"",
    u"横ルーラー(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"行属性(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"CTRLJ(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"",
    u"",
    u"表示詳細ボタン(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"罫線コマンド実行中(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"罫線行操作コマンド実行中(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"罫線列操作コマンド実行中(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"簡易作図実行中(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"簡易作図実行中の図形選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"",
    u"",
    u"",
    u"分割時連動(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"ヘッダ・フッタ内(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"可変長フィールド上(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"ランク絞込(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)",
    u"添削文字上",
    u"注釈マーク上",
    u"文書ボタン上",
    u"",
    u"ハイパーリンク文字枠上",
    u"複数枠選択時",
};

// A selected frame's menus by ProgID: clickable map, hyperlink, neither.
struct FrameMenus {
    // Compared for exact equality with the selected frame's ProgID.
    std::u16string_view progId;
    std::u16string_view clickableMap;
    std::u16string_view hyperlink;
    std::u16string_view plain;
};

constexpr FrameMenus kFrameMenus[] = {
    {u"VL.PictureCtrl.1", u"クリッカブルマップ図枠上", u"ハイパーリンク図枠上", u"図枠選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)"},
    {u"VL.MovieCtrl.1", u"クリッカブルマップ貼付枠上", u"ハイパーリンクビデオ枠上", u"ビデオ枠選択時"},
    {u"VL.ImitateJavaCtrl.1", u"クリッカブルマップ貼付枠上", u"ハイパーリンクJAVAアプレット枠上", u"JAVAアプレット枠選択時"},
    {u"VL.ImitateMarqueeCtrl.1", u"クリッカブルマップ貼付枠上", u"ハイパーリンクテロップ枠上", u"テロップ枠選択時"},
    {u"VL.ImitatePlugInCtrl.1", u"クリッカブルマップ貼付枠上", u"ハイパーリンクHTMLプラグイン枠上", u"HTMLプラグイン枠選択時"},
    {u"VL.Chart.1", u"クリッカブルマップグラフ枠上", u"ハイパーリンクグラフ枠上", u"グラフ枠選択時"},
};
// Used when no row above matches; its empty ProgID is never compared.
constexpr FrameMenus kOtherFrameMenus = {u"", u"クリッカブルマップ貼付枠上", u"ハイパーリンク貼付枠上",
                                         u"貼付枠選択時(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)"};

// Item `index` of the context as a long: the list object's default member, or an array's
// element.
int32_t ContextItem(const CMacroValue& context, int32_t index) {
    const CMacroValue& list = kelto::Dereferenced(context);
    if (list.GetType() == kelto::macro_type::kArray) {
        // An array element that is not there reads as 0. As a kind, 0 has no menu name, so the
        // procedure then shows nothing.
        const CMacroValue* element = ArrayElement(list, index);
        return element ? kelto::Dereferenced(*element).ToLong() : 0;
    }
    CMacroValue item;
    CallDefaultMember(*RequireObject(list), item, CMacroArgSpec().SetLong(index));
    return kelto::Dereferenced(item).ToLong();
}

// Whether the present position's HyperLink is an object with an address or a sub-address.
bool PresentHasHyperlink(kelto::CDispatchPart& document) {
    CMacroValue link;
    ReadMember(*RequireObjectProperty(document, u"Present"), u"HyperLink", link);
    const plat::ComPtr<kelto::CDispatchPart> hyperlink = ObjectOf(link);
    // Either text alone is enough: a link with only a sub-address, a jump within the document for
    // example, still counts.
    return hyperlink && (!ReadTextMember(*hyperlink, u"Address").empty() ||
                         !ReadTextMember(*hyperlink, u"SubAddress").empty());
}

// Looks only at item 1 of the frame selections, then leaves the choice among that frame type's
// three names to FrameShortcutMenuName.
std::u16string SelectedFrameMenuName() {
    const plat::ComPtr<kelto::CDispatchPart> document = RequiredGlobal(u"Document");
    CMacroValue frame;
    CallDefaultMember(*RequireObjectProperty(*document, u"FrameSelections"), frame, CMacroArgSpec().SetLong(1));
    const plat::ComPtr<kelto::CDispatchPart> selected = RequireObject(frame);
    const bool clickableMap = ReadLongMember(*selected, u"xvlCLickableMap") != 0;
    // A clickable map takes precedence, so the hyperlink lookup with its further host calls is
    // skipped for one.
    const bool hyperlink = !clickableMap && PresentHasHyperlink(*document);
    return std::u16string(FrameShortcutMenuName(ReadTextMember(*selected, u"ProgID"), clickableMap, hyperlink));
}

int32_t SgmlTagType() {
    const plat::ComPtr<kelto::CDispatchPart> sgml = RequireObjectProperty(*RequiredGlobal(u"Document"), u"SGML");
    CMacroValue type;
    RequireMember(CallMethodByName(*sgml, u"GetTagtype", &type));
    return kelto::Dereferenced(type).ToLong();
}

// The menu of the kind; empty when it has none.
std::u16string ShortcutMenuName(int32_t kind) {
    // Kinds 18, 23 and 41 must be caught here: their table entries are empty, so the default
    // branch would give them no menu.
    switch (kind) {
        case shortcut_kind::kSelectedFrame: return SelectedFrameMenuName();
        case shortcut_kind::kZoomButton:
            return std::u16string(ZoomShortcutMenuName(RequireLongProperty(*RequiredGlobal(u"Pane"), u"ScreenType")));
        // A tag type without a menu becomes an empty name, which the caller treats as nothing to
        // show.
        case shortcut_kind::kSgmlTag: return std::u16string(TagShortcutMenuName(SgmlTagType()).value_or(u""));
        default: return std::u16string(FixedShortcutMenuName(kind));
    }
}

bool ProcedureAnswersTrue(const char16_t* name, kelto::CDispatchPart& argument) {
    CMacroValue answer;
    CallProcedure(name, &answer, CMacroArgSpec().SetObject(&argument));
    return kelto::Dereferenced(answer).ToBool();
}

int32_t EditionIndex() {
    CMacroValue edition;
    CallProcedure(u"GETMYPROCESS", &edition);
    return kelto::Dereferenced(edition).ToLong();
}

// The one slot shared by SetShortcutMenuPreparer, which writes through the reference, and
// ShowShortcutMenuProcedure, which reads it. It is null until set.
ShortcutMenuPreparer& HeldPreparer() {
    static ShortcutMenuPreparer preparer = nullptr;
    return preparer;
}

// These two kinds differ from the others in two places: the edition check, and the first argument
// of TrackPopup, which is 4 for them and 1 otherwise.
bool ShowsAsDedicatedPopup(int32_t kind) {
    return kind == shortcut_kind::kKeyTable || kind == shortcut_kind::kDisplayDetail;
}

}  // namespace

std::u16string_view FixedShortcutMenuName(int32_t kind) {
    // Valid indexes are 0 to 43. A negative kind has to be refused before the cast, which would
    // turn it into a huge unsigned index.
    if (kind < 0 || static_cast<size_t>(kind) >= kFixedNames.size()) return {};
    return kFixedNames[static_cast<size_t>(kind)];
}

std::u16string_view FrameShortcutMenuName(std::u16string_view progId, bool clickableMap, bool hyperlink) {
    // Starting from the fallback row means that an unknown ProgID needs no separate case.
    const FrameMenus* menus = &kOtherFrameMenus;
    for (const FrameMenus& known : kFrameMenus) {
        if (known.progId == progId) menus = &known;
    }
    // The clickable map is tested first, so "VL.Chart.1" with both flags set gives the chart row's
    // clickable-map name, and with neither flag its plain name.
    if (clickableMap) return menus->clickableMap;
    return hyperlink ? menus->hyperlink : menus->plain;
}

std::u16string_view ZoomShortcutMenuName(int32_t screenType) {
    switch (screenType) {
        case 1: return u"倍率ボタン2(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";
        case 2: return u"倍率ボタン(ｼｮｰﾄｶｯﾄﾒﾆｭｰ)";
        // Every screen type other than 1 and 2 shares this third menu.
        default: return u"倍率ﾎﾞﾀﾝ3";
    }
}

std::optional<std::u16string_view> TagShortcutMenuName(int32_t tagType) {
    switch (tagType) {
        case 1: return u"開始タグ上";
        case 2: return u"終了タグ上";
        case 3: return u"単独で存在するタグ上";
        case 10: return u"エンティティ上";
        default: return std::nullopt;
    }
}

void SetShortcutMenuPreparer(ShortcutMenuPreparer preparer) { HeldPreparer() = preparer; }

// Two names are in play: the converted one finds the element in the definition file, while the
// menubar is added under the name as given, because ShowShortcutMenuProcedure looks it up by that
// one.
void LoadShortcutMenu(std::u16string_view name) {
    const std::u16string menuName(name);
    CMacroValue wide;
    CallProcedure(u"HANTOZEN", &wide, CMacroArgSpec().SetWide(menuName.c_str()));
    const std::u16string elementName = TextOf(wide);
    CMacroValue file;
    CallProcedure(u"GETMENUFILENAME", &file);
    const std::u16string fileName = TextOf(file);
    CMacroValue project;
    RequireMember(CallMethodByName(*RequiredGlobal(u"Projects"), u"Open", &project,
                                   CMacroArgSpec().SetWide(fileName.c_str()), CMacroArgSpec().SetLong(kMenuFileReadOnly)));
    const plat::ComPtr<kelto::CDispatchPart> opened = RequireObject(project);
    // The project is open from here on, so each failure below has to pass through the handler that
    // closes it.
    try {
        CMacroValue element;
        CallDefaultMember(*RequireObjectProperty(*opened, u"Elements"), element,
                          CMacroArgSpec().SetWide(elementName.c_str()));
        CMacroValue image;
        RequireMember(CallMethodByName(*RequireObject(element), u"Get", &image));
        CMacroValue bar;
        RequireMember(CallMethodByName(*RequiredGlobal(u"MenuBars"), u"Add", &bar, CMacroArgSpec().SetWide(menuName.c_str()),
                                       CMacroArgSpec().SetLong(kPopupMenubarKind)));
        const plat::ComPtr<kelto::CDispatchPart> added = RequireObject(bar);
        // Free is called on the new bar before ReadFrom fills it from the element's image.
        CallPlainMethod(*added, u"Free");
        RequireMember(CallMethodByName(*added, u"ReadFrom", nullptr, CMacroArgSpec().SetValueRef(&image)));
    } catch (...) {
        // The close runs inside its own error wrapper, so that the exception already in flight is
        // the one rethrown below.
        RunReportingHostErrors([&] { CallPlainMethod(*opened, u"Close"); });
        throw;
    }
    // This close stands outside the try block, so if it fails the handler does not close the
    // project a second time.
    CallPlainMethod(*opened, u"Close");
}

void ShowShortcutMenuProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const CMacroValue& context = *args.GetItem(1);
    const int32_t kind = ContextItem(context, 1);
    const int32_t x = ContextItem(context, 2);
    // Not const, unlike x: the preparer takes y by reference and may move the popup.
    int32_t y = ContextItem(context, 3);
    const std::u16string name = ShortcutMenuName(kind);
    // A kind without a menu ends quietly, before the host's menubars are touched.
    if (name.empty()) return;
    const bool prepared = kind == shortcut_kind::kZoomButton || kind == shortcut_kind::kRankFilter;
    // Without the menu code's preparation those two menus are neither made nor shown.
    if (prepared && HeldPreparer() == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    const plat::ComPtr<kelto::CDispatchPart> menuBars = RequiredGlobal(u"MenuBars");
    CMacroValue exists;
    RequireMember(CallMethodByName(*menuBars, u"IsExisted", &exists, CMacroArgSpec().SetWide(name.c_str())));
    // A menubar made once stays with the host, so later calls for the same name skip reading the
    // file. The lookup by name below serves a fresh and an existing bar alike.
    if (!kelto::Dereferenced(exists).ToBool()) LoadShortcutMenu(name);
    CMacroValue bar;
    RequireMember(CallMethodByName(*menuBars, u"Item", &bar, CMacroArgSpec().SetWide(name.c_str())));
    const plat::ComPtr<kelto::CDispatchPart> menuBar = RequireObject(bar);
    const plat::ComPtr<kelto::CDispatchPart> menus = RequireObjectProperty(*menuBar, u"Menus");
    // Runs on each showing, not just when the menu is made, and before the enabled check and the
    // popup, so both see the menu as prepared and the popup uses the adjusted y.
    if (prepared) HeldPreparer()(*menuBar, y);
    // The enabled check can still call the popup off; the menubar stays loaded for the next time.
    if (!ProcedureAnswersTrue(u"GETMENUENABLED", *menus)) return;
    // Kinds 22 and 25 pop up only for an edition index of 0 or 1 (or below). The edition is not
    // asked for with other kinds.
    if (ShowsAsDedicatedPopup(kind) && EditionIndex() > 1) return;
    RequireMember(CallMethodByName(*menus, u"TrackPopup", nullptr, CMacroArgSpec().SetLong(ShowsAsDedicatedPopup(kind) ? 4 : 1),
                                   CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(x), CMacroArgSpec().SetLong(y)));
}

}  // namespace klib
