/*
 * Builds the starting table of dialog data, makes it the dialog data store and then calls four
 * further macro procedures by name. The seed is kept as compact text: kSeed has a row for each
 * dialog, BuildStartValues splits a row's words and SetWord turns each word into a typed value.
 * BuildDialogDataSeed gathers the results in a nested array keyed by dialog name, and
 * InitAppVariableProcedure hands that to the store before it makes the calls.
 */
#include "library/startup/app_variables.h"

#include <string_view>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// One dialog of the seed: its registry flag and its starting values, written as words apart by
// spaces: a number (long), true/false, "" (empty text), "text", empty (empty value) and
// name=number (a keyed long). No words: the entry has no starting values.
struct SeedEntry {
    // Becomes the entry's key in the table, so each row needs a name of its own.
    const char16_t* name;
    // Goes into slot 1 of the entry. It says nothing about starting values: "Underline" is true
    // without any, "Link変更" is false and has one.
    bool kept;
    // A view of a string literal, so it stays valid for the whole run and owns nothing. No words
    // at all leaves the entry without a slot 2, which differs from a row of "" (one empty text)
    // and from a row of empty (one empty value).
    std::u16string_view values;
};

// The order of words within a row is part of the data: the nth word without a name gets the key n,
// so a word put in the middle renumbers those after it. "Jump04" with its words 0 and empty gives
// key 1 the long 0 and key 2 an empty value. Words are split at each space without regard to
// quotes, so a text here cannot contain one.
constexpr SeedEntry kSeed[] = {
    {u"文字飾りtop", false, u""},
    {u"Underline", true, u""},
    {u"文字色", true, u"0"},
    {u"回転角", true, u""},
    {u"反転", true, u""},
    {u"中抜き", true, u""},
    {u"傍点", true, u""},
    {u"強調", true, u""},
    {u"文字囲", true, u""},
    {u"斜体", true, u""},
    {u"塗潰し", true, u""},
    {u"影文字", true, u""},
    {u"取消Line", true, u""},
    {u"UpperLine", true, u""},
    {u"段組01", true, u""},
    {u"属性07", true, u"0"},
    {u"属性03", true, u""},
    {u"属性04", true, u""},
    {u"属性06", true, u""},
    {u"属性08", true, u"0"},
    {u"属性09", true, u""},
    {u"改行01", true, u""},
    {u"改行02", true, u""},
    {u"Indent", true, u""},
    {u"行文字", true, u""},
    {u"目次設定", true, u""},
    {u"目次作成", true, u""},
    {u"属性10", true, u""},
    {u"文属解除", true, u""},
    {u"段属解除", true, u""},
    {u"全半変換", true, u""},
    {u"文段01", true, u""},
    {u"別名で保存", true, u""},
    {u"一部保存", true, u""},
    {u"開く", true, u""},
    {u"Style読込", true, u""},
    {u"挿入読込", true, u""},
    {u"差込File", true, u""},
    {u"起動読込", true, u""},
    {u"読込", true, u""},
    {u"索引抽出", true, u""},
    {u"絵共通", true, u""},
    {u"図枠共通", true, u""},
    {u"図の挿入", true, u""},
    {u"図の変更", true, u""},
    {u"写真共通", true, u""},
    {u"写真挿入", true, u""},
    {u"写真変更", true, u""},
    {u"File共通", true, u""},
    {u"罫線01", true, u"0 0 0 0 1"},
    {u"罫属解除", true, u""},
    {u"枠設定01", true, u"0"},
    {u"計算3", true, u""},
    {u"Size変更", true, u""},
    {u"Space01", true, u""},
    {u"Field01", true, u""},
    {u"Field02", true, u""},
    {u"Field03", true, u""},
    {u"Field04", true, u""},
    {u"Field05", true, u""},
    {u"Field06", true, u""},
    {u"Field08", true, u""},
    {u"Leader01", true, u""},
    {u"Ruby01", true, u""},
    {u"索引02", true, u""},
    {u"連番01", true, u""},
    {u"Ruby02", true, u""},
    {u"連動01", true, u""},
    {u"消去", true, u""},
    {u"貼付回数", true, u"1"},
    {u"Sys設定", true, u"false false false"},
    {u"AlbumFileの選択", true, u""},
    {u"PageStyleFile選択", true, u""},
    {u"文字･段落･StyleFile選択", true, u""},
    {u"計算File選択", true, u""},
    {u"MenuFile選択", true, u""},
    {u"文書Style登録File選択", true, u""},
    {u"表作成File選択", true, u""},
    {u"ToolBoxFile選択", true, u""},
    {u"SystemMacroFile選択", true, u""},
    {u"KeyCustomFile選択", true, u""},
    {u"枠作成共通", true, u""},
    {u"挿入01", true, u""},
    {u"挿入02", true, u""},
    {u"挿入04", true, u""},
    {u"挿入05", true, u""},
    {u"印刷01", true, u""},
    {u"印刷02", true, u""},
    {u"PageStyle", true, u"0 0"},
    {u"PGSFile選択", true, u""},
    {u"形式選択貼付", false, u"1 0 \"\" 0 \"\" 0 504"},
    {u"Object枠作成", false, u"1 1 0 1 0 0 0 \"\" 0 \"\" \"\" 0 1"},
    {u"Object変換", false, u"1 \"\" 0 1 0 1 1 0 0"},
    {u"Link変更", false, u"1"},
    {u"Object01File選択", true, u""},
    {u"Object02File選択", true, u""},
    {u"Object03File選択", true, u""},
    {u"文書ボタン割付", false, u"\"\" 30 \"\" 10 0"},
    {u"簡易作図", true, u""},
    {u"枠飾登録", true, u""},
    {u"枠飾り", true, u""},
    {u"Search", true, u""},
    {u"VStyle", true, u""},
    {u"原稿", true, u""},
    {u"Pelmo文体", true, u""},
    {u"Pelmo表記ゆれ", true, u""},
    {u"Pelmo使用単語", true, u""},
    {u"Pelmo文頭文末", true, u""},
    {u"Pelmo括弧", true, u""},
    {u"Pelmo一括", true, u""},
    {u"Pelmoルビ設定", true, u""},
    {u"SpellCheck", true, u""},
    {u"Hyphen1", true, u""},
    {u"罫線06", false, u"1 0 0 0 1 1 1 2"},
    {u"Jump08", true, u"0"},
    {u"PelmoFile選択1", true, u""},
    {u"PelmoFile選択2", true, u""},
    {u"PelmoFile選択3", true, u""},
    {u"PelmoFile選択4", true, u""},
    {u"PelmoFile選択5", true, u""},
    {u"PelmoFile選択6", true, u""},
    {u"PelmoFile選択7", true, u""},
    {u"SpellCheckFile選択1", true, u""},
    {u"SpellCheckFile選択2", true, u""},
    {u"SpellCheckFile選択3", true, u""},
    {u"SpellCheckFile選択4", true, u""},
    {u"SpellCheckFile選択5", true, u""},
    {u"SpellCheckFile選択6", true, u""},
    {u"SpellCheckFile選択7", true, u""},
    {u"SpellCheckFile選択8", true, u""},
    {u"SpellCheckFile選択9", true, u""},
    {u"SpellCheckFile選択10", true, u""},
    {u"SpellCheckFile選択11", true, u""},
    {u"類義語File選択1", true, u""},
    {u"類義語File選択2", true, u""},
    {u"類義語File選択3", true, u""},
    {u"類義語File選択4", true, u""},
    {u"類義語File選択5", true, u""},
    {u"類義語File選択6", true, u""},
    {u"Jump04", true, u"0 empty"},
    {u"検索05", true, u""},
    {u"短文File選択", true, u""},
    {u"AlbumFile選択", true, u""},
    {u"Album1", true, u"1"},
    {u"Album変更", true, u""},
    {u"入力属性", true, u""},
    {u"文段02", false, u""},
    {u"属性01", true, u""},
    {u"属性02", true, u""},
    {u"文段05", false, u""},
    {u"属置詳細", true, u""},
    {u"Mail送信", true, u""},
    {u"OPENSMPL", true, u""},
    {u"外字ConvFile選択1", true, u""},
    {u"外字ConvFile選択2", true, u""},
    {u"標準外字登録File選択", true, u""},
    {u"索引共通File選択", true, u""},
    {u"文段File選択", true, u""},
    {u"File選択_ZovePage", false, u"empty"},
    {u"Browser選択_ZovePage", true, u""},
    {u"Title選択", true, u""},
    {u"編集選択", true, u""},
    {u"宛先指定", true, u""},
    {u"作成情報", true, u""},
    {u"表面作成", true, u""},
    {u"裏面作成", true, u""},
    {u"IMG変更", true, u""},
    {u"Sample変更", true, u""},
    {u"住所録", true, u""},
    {u"表面差出人Font設定", true, u""},
    {u"表面宛先Font設定", true, u""},
    {u"裏面Font設定", true, u""},
    {u"差出人設定", true, u""},
    {u"差出人情報", true, u""},
    {u"見出し設定", true, u""},
    {u"宛先設定", true, u""},
    {u"Tensaku2", true, u""},
    {u"CHUSAKU2", true, u"\"\" 483 237 true"},
    {u"TENSAKU4", true, u""},
    {u"CHUSAKU4", true, u""},
    {u"OVERLAY1", true, u"1 \"\""},
    {u"RECMAC01", true, u""},
    {u"RECMAC02", true, u""},
    {u"CHUSAKU1", false, u"\"\" \"\" \"\" \"\" false 0"},
    {u"CHUSAKU3", false, u"\"\" \"\" \"\" \"\" false 0"},
    {u"Visualst", false, u"\"\" \"*.*\" \"\" 0 0"},
    {u"TENSAKU1", false, u"\"\" \"\" \"\" false 0"},
    {u"TENSAKU3", false, u"\"\" \"\" \"\" \"\" false 0"},
    {u"CHUSAKU5", false, u"\"\""},
    {u"OldMacroFile", true, u""},
    {u"NewMacroFile", true, u""},
    {u"CstmDbtn", false, u"1"},
    {u"KUMIMOJI", true, u""},
    {u"SgmlFile", true, u""},
    {u"RECMACRO", true, u""},
    {u"Sys設定Folderの選択", true, u""},
    {u"VlDict01", true, u"\"\" \"\" \"\" \"\" 0"},
    {u"VlDict02", true, u"\"\" \"\" 0"},
    {u"VlDict03", true, u"1"},
    {u"VlDict04", true, u"\"\" \"\" \"\" \"\" 0"},
    {u"VlDict05", true, u"\"\" \"\" 0"},
    {u"VlDict06", true, u"\"\" \"\" \"\" \"\" 0"},
    {u"MACORIGINAL", true, u""},
    {u"MACDUPLICATE", true, u""},
    {u"NEWDICSELECT", true, u""},
    {u"NEWIDXSELECT", true, u""},
    {u"ADDDICSELECT", true, u""},
    {u"ADDIDXSELECT", true, u""},
    {u"SgmlDoct", true, u""},
    {u"MAC_VIEW", false, u""},
    {u"MAC_SEL", true, u""},
    {u"位置設定", true, u"0"},
    {u"KEISEN04", true, u""},
    {u"SGMLFini", true, u""},
    {u"SGMLForm", true, u""},
    {u"G作成", true, u""},
    {u"HyperLnk", true, u"\"\" \"\" \"\" \"\""},
    {u"HyperLinkFile", true, u""},
    {u"Summariz", true, u""},
    {u"SumrSet", true, u""},
    {u"SumrTbx", true, u""},
    {u"BookMark", true, u"\"\""},
    {u"HTMLSAVE", true, u""},
    {u"HTMLDETAILFOLDER", true, u""},
    {u"FrameURL", true, u""},
    {u"ビデオ共通", true, u""},
    {u"HTM_AVI", true, u""},
    {u"HTM_AVI2", true, u""},
    {u"BGImage", true, u""},
    {u"Plugin共通", true, u""},
    {u"Applet共通", true, u""},
    {u"HTMLURLDT", true, u""},
    {u"InetOpt", true, u""},
    {u"APPLET1", true, u""},
    {u"APPLET2", true, u""},
    {u"PLUGIN1", true, u""},
    {u"PLUGIN2", true, u""},
    {u"HtmFrmEd", true, u""},
    {u"HTURLSV", true, u""},
    {u"HTURLOP", true, u""},
    {u"sd形式", true, u""},
    {u"sdDraw", true, u""},
    {u"VisitRecord", true, u"Doc=200 URL=250"},
    {u"SGMLOP", true, u""},
    {u"SGMLSV", true, u""},
    {u"HtURL共通", true, u""},
    {u"HtmFrmEdU", true, u""},
    {u"図属性File選択", true, u""},
    {u"u定義File選択", true, u""},
    {u"k_棒", true, u""},
    {u"k_折", true, u""},
    {u"k_円", true, u""},
    {u"k_面", true, u""},
    {u"k_多", true, u""},
    {u"k_レ", true, u""},
    {u"k_散", true, u""},
    {u"k_度", true, u""},
    {u"k_箱", true, u""},
    {u"k_複", true, u""},
    {u"k_株", true, u""},
    {u"k_3D棒", true, u""},
    {u"k_3D面", true, u""},
    {u"k_3D折", true, u""},
    {u"u定義", true, u""},
    {u"sd形式sm", true, u""},
    {u"Tavol組込", true, u""},
};

// Types one word by its form. The order of the tests counts: whatever is not true, false, empty or
// quoted falls through to the number branch, so a new kind of word needs its test before that.
void SetWord(CMacroValue& value, std::u16string_view word) {
    if (word == u"true" || word == u"false") {
        value.SetBool(word == u"true");
    } else if (word == u"empty") {
        value.Clear();
    } else if (word.size() >= 2 && word.front() == u'"' && word.back() == u'"') {
        // Drops the first and last character: "*.*" with its quotes has 5 characters and leaves 3,
        // and a bare pair of quotes leaves empty text. The size test keeps a single quote from
        // serving as both ends. The copy into a string is needed because a view into the row has
        // no terminator of its own, while the call takes a C string.
        value.SetString(kelto::CMacroString::ConstructFromWide(std::u16string(word.substr(1, word.size() - 2)).c_str()));
    } else {
        int32_t number = 0;
        // Builds the decimal value digit by digit: 504 goes through 5 and 50 to 504. Number words
        // in the table must therefore be plain digits, without a sign, and fit a 32-bit long. An
        // empty word, as after a doubled space, would give 0.
        for (const char16_t digit : word) number = number * 10 + (digit - u'0');
        value.SetLong(number);
    }
}

// Takes the words by value and eats them from the front, so the caller's row is unchanged. For
// "Doc=200 URL=250" the first round finds the space at 7, takes "Doc=200" and leaves "URL=250";
// the second finds no space, takes the rest and leaves nothing, which ends the loop.
void BuildStartValues(std::u16string_view words, CMacroValue& values) {
    values.MakeArray();
    // Counts only the words without a name. It is raised before use, so the keys start at 1, and a
    // name=number word does not move it on.
    int32_t position = 0;
    while (!words.empty()) {
        const size_t end = words.find(u' ');
        // Without a further space end is npos, and substr then takes everything that is left.
        const std::u16string_view word = words.substr(0, end);
        // The npos case has to be caught here: npos + 1 wraps round to 0, so substr would give
        // back the same words and the loop would never end.
        words = end == std::u16string_view::npos ? std::u16string_view() : words.substr(end + 1);
        // Looked for before the word is typed, so that "Doc=200" becomes the key "Doc" with the
        // long 200. The test also looks inside quotes, so a quoted text holding an equals sign
        // would be split as well.
        if (const size_t equals = word.find(u'='); equals != std::u16string_view::npos) {
            SetWord(values.GetArray()->Slot(MacroArray::Key{std::u16string(word.substr(0, equals))}),
                    word.substr(equals + 1));
        } else {
            SetWord(values.GetArray()->Slot(MacroArray::Key{++position}), word);
        }
    }
}

}  // namespace

// Whatever the table held before is dropped, so the outcome is the seed alone. Each dialog's entry
// is an array of its own, with the registry flag under key 1 and, where there are any, the
// starting values under key 2.
void BuildDialogDataSeed(CMacroValue& table) {
    table.Clear();
    table.MakeArray();
    for (const SeedEntry& seed : kSeed) {
        // A reference into the table, filled in place; no other row is added while it is in use.
        CMacroValue& entry = table.GetArray()->Slot(MacroArray::Key{std::u16string(seed.name)});
        entry.MakeArray();
        entry.GetArray()->Slot(MacroArray::Key{1}).SetBool(seed.kept);
        // Key 2 is made only when the row has words, so a reader must allow for its absence.
        // "罫線01" ends up as true under key 1 and, under key 2, an array whose keys 1 to 4 hold 0
        // and whose key 5 holds 1.
        if (!seed.values.empty()) BuildStartValues(seed.values, entry.GetArray()->Slot(MacroArray::Key{2}));
    }
}

void InitAppVariableProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue seed;
    BuildDialogDataSeed(seed);
    // Done before the calls below, so that anything those procedures put into the store lands on
    // the fresh seed instead of being replaced by it.
    ReplaceDialogDataStore(seed);
    // Called in this order, without arguments and with their answers dropped. No guard stands
    // around them, so an error raised by one goes to the caller and the later ones are not run.
    for (const char16_t* name : {u"GETREGFILEHISTORY", u"GETREGFILEOPTION", u"GETREGGENERALFILES", u"GETREGEDITSETUP"}) {
        CallProcedure(name, nullptr);
    }
}

}  // namespace klib
