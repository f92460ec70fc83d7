/*
 * Two constant tables answer what a command is and which library procedure, if any, it runs. The
 * command lookups go through one search helper, so an id, an internal name or a written name leads
 * to the same row. A caller then takes the row's internal name to the procedure table, where
 * finding nothing is a normal answer, and the row's group to the greying test. Nothing here
 * changes at run time, so the lookups need no set-up and no order of calls. The tables are joined
 * by internal name alone: renaming a command in one means renaming it in the other.
 */
#include "host/objects/command_table.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace khost {
namespace {

// The rows are in no order of id (1900 stands before 649, and 790 before 760), so a binary search
// would miss commands. Ids, internal names and written names are each unique in the table, and a
// new row must keep them so: a search stops at the first match, and a later duplicate could not be
// reached by that key. Captions do repeat, 円 being the caption of 409, 765 and 793, so a caption
// cannot identify a command. The array takes its size from the rows, so adding one needs no count
// changed.
constexpr std::array kCommands = {
    HostCommand{12, u"ACL", u"閉じる", u"閉じる(&C)", CommandGroup::kDocument},
    HostCommand{15, u"AQT", u"終了", u"終了(&X)", CommandGroup::kAlways},
    HostCommand{101, u"AAN", u"新規作成", u"新規作成(&N)", CommandGroup::kAlways},
    HostCommand{102, u"AOP", u"開く", u"開く(&O)...", CommandGroup::kAlways},
    HostCommand{103, u"ASV", u"上書き保存", u"上書き保存(&S)", CommandGroup::kDocument},
    HostCommand{104, u"APT", u"印刷", u"印刷(&P)...", CommandGroup::kDocument},
    HostCommand{105, u"DPI", u"印刷ｲﾒｰｼﾞ", u"印刷イメージ(&V)", CommandGroup::kDocument},
    HostCommand{106, u"AES", u"ESCﾒﾆｭｰ", u"ESCメニュー", CommandGroup::kAlways},
    HostCommand{107, u"AHP", u"ﾎｰﾑﾍﾟｰｼﾞ作成", u"ホームページ作成(&H)...", CommandGroup::kDocument},
    HostCommand{201, u"BCT", u"切り取り", u"切り取り(&T)", CommandGroup::kEditing},
    HostCommand{202, u"BCP", u"コピー", u"コピー(&C)", CommandGroup::kDocument},
    HostCommand{203, u"BPS", u"貼り付け", u"貼り付け(&P)", CommandGroup::kEditing},
    HostCommand{204, u"BRP", u"繰り返し", u"繰り返し(&R)", CommandGroup::kEditing},
    HostCommand{221, u"CFN", u"フォント", u"フォント", CommandGroup::kEditing},
    HostCommand{222, u"CSZ", u"文字サイズ", u"文字サイズ", CommandGroup::kEditing},
    HostCommand{301, u"CBD", u"太字", u"太字(&B)", CommandGroup::kEditing},
    HostCommand{302, u"CIT", u"斜体", u"斜体(&I)", CommandGroup::kEditing},
    HostCommand{326, u"OV01", u"動作1", u"動作1", CommandGroup::kDocument},
    HostCommand{327, u"OV02", u"動作2", u"動作2", CommandGroup::kDocument},
    HostCommand{328, u"OV03", u"動作3", u"動作3", CommandGroup::kDocument},
    HostCommand{329, u"OV04", u"動作4", u"動作4", CommandGroup::kDocument},
    HostCommand{330, u"OV05", u"動作5", u"動作5", CommandGroup::kDocument},
    HostCommand{331, u"OV06", u"動作6", u"動作6", CommandGroup::kDocument},
    HostCommand{332, u"OV07", u"動作7", u"動作7", CommandGroup::kDocument},
    HostCommand{333, u"OV08", u"動作8", u"動作8", CommandGroup::kDocument},
    HostCommand{334, u"OV09", u"動作9", u"動作9", CommandGroup::kDocument},
    HostCommand{335, u"OV10", u"動作10", u"動作10", CommandGroup::kDocument},
    HostCommand{336, u"OV11", u"動作11", u"動作11", CommandGroup::kDocument},
    HostCommand{337, u"OV12", u"動作12", u"動作12", CommandGroup::kDocument},
    HostCommand{338, u"OV13", u"動作13", u"動作13", CommandGroup::kDocument},
    HostCommand{339, u"OV14", u"動作14", u"動作14", CommandGroup::kDocument},
    HostCommand{340, u"OV15", u"動作15", u"動作15", CommandGroup::kDocument},
    HostCommand{341, u"OV16", u"動作16", u"動作16", CommandGroup::kDocument},
    HostCommand{342, u"AOB", u"オブジェクト", u"オブジェクト(&O)", CommandGroup::kDocument},
    // Ruled-line mode's drawing command, which the mode switch runs by its written name.
    HostCommand{1900, u"KSN", u"罫線", u"罫線(&K)", CommandGroup::kEditing},
    HostCommand{649, u"AMX", u"マクロ実行", u"マクロ実行(&M)...", CommandGroup::kMacro},
    // Drawing inside the active chart: the figure-mode switch and the modes of its toolbar, which
    // the chart's drawing commands run by their written names.
    HostCommand{790, u"GDM", u"ｸﾞﾗﾌ簡易作図", u"簡易作図(&D)", CommandGroup::kEditing},
    HostCommand{791, u"GDS", u"ｸﾞﾗﾌ簡易作図直線", u"直線", CommandGroup::kEditing},
    HostCommand{792, u"GDR", u"ｸﾞﾗﾌ簡易作図長方形", u"長方形", CommandGroup::kEditing},
    HostCommand{793, u"GDC", u"ｸﾞﾗﾌ簡易作図円", u"円", CommandGroup::kEditing},
    HostCommand{794, u"GDE", u"ｸﾞﾗﾌ簡易作図楕円", u"楕円", CommandGroup::kEditing},
    HostCommand{795, u"GDL", u"ｸﾞﾗﾌ簡易作図連続直線", u"連続直線", CommandGroup::kEditing},
    HostCommand{797, u"GDF", u"ｸﾞﾗﾌ簡易作図図形上下", u"図形上下", CommandGroup::kEditing},
    HostCommand{798, u"GDP", u"ｸﾞﾗﾌ簡易作図図形指定", u"図形指定", CommandGroup::kEditing},
    // The chart's tool-window buttons: the chart kinds and the directions of chart text, by the
    // buttons' ids, in the windows' position order.
    HostCommand{760, u"BDM", u"ｸﾞﾗﾌ種類(棒)", u"棒", CommandGroup::kEditing},
    HostCommand{761, u"BDN", u"ｸﾞﾗﾌ種類(積み立て棒)", u"積み立て棒", CommandGroup::kEditing},
    HostCommand{762, u"BDO", u"ｸﾞﾗﾌ種類(折線)", u"折線", CommandGroup::kEditing},
    HostCommand{763, u"BDP", u"ｸﾞﾗﾌ種類(階段)", u"階段", CommandGroup::kEditing},
    HostCommand{764, u"BDQ", u"ｸﾞﾗﾌ種類(面)", u"面", CommandGroup::kEditing},
    HostCommand{765, u"BDS", u"ｸﾞﾗﾌ種類(円)", u"円", CommandGroup::kEditing},
    HostCommand{766, u"BDR", u"ｸﾞﾗﾌ種類(多重円)", u"多重円", CommandGroup::kEditing},
    HostCommand{767, u"BDT", u"ｸﾞﾗﾌ種類(ﾚｰﾀﾞｰﾁｬｰﾄ)", u"ﾚｰﾀﾞｰﾁｬｰﾄ", CommandGroup::kEditing},
    HostCommand{768, u"BDV", u"ｸﾞﾗﾌ種類(散布度)", u"散布度", CommandGroup::kEditing},
    HostCommand{769, u"BDW", u"ｸﾞﾗﾌ種類(箱ひげ図)", u"箱ひげ図", CommandGroup::kEditing},
    HostCommand{770, u"BDY", u"ｸﾞﾗﾌ種類(度数分布)", u"度数分布", CommandGroup::kEditing},
    HostCommand{771, u"BDX", u"ｸﾞﾗﾌ種類(株価)", u"株価", CommandGroup::kEditing},
    HostCommand{772, u"BDZ", u"ｸﾞﾗﾌ種類(3D棒)", u"3D棒", CommandGroup::kEditing},
    HostCommand{773, u"BEA", u"ｸﾞﾗﾌ種類(3D折線)", u"3D折線", CommandGroup::kEditing},
    HostCommand{774, u"BEB", u"ｸﾞﾗﾌ種類(3D面)", u"3D面", CommandGroup::kEditing},
    HostCommand{775, u"BEC", u"ｸﾞﾗﾌ種類(3D散布図)", u"3D散布図", CommandGroup::kEditing},
    HostCommand{780, u"BED", u"ｸﾞﾗﾌ文字方向(横)", u"横", CommandGroup::kEditing},
    HostCommand{781, u"BEE", u"ｸﾞﾗﾌ文字方向(縦)", u"縦", CommandGroup::kEditing},
    HostCommand{782, u"BEF", u"ｸﾞﾗﾌ文字方向(尻下がり)", u"尻下がり", CommandGroup::kEditing},
    HostCommand{783, u"BEG", u"ｸﾞﾗﾌ文字方向(尻上がり)", u"尻上がり", CommandGroup::kEditing},
    HostCommand{784, u"BEH", u"ｸﾞﾗﾌ文字方向(仰向け)", u"仰向け", CommandGroup::kEditing},
    // The simple-drawing buttons: the line modes, the four shape groups and their variants (the
    // variants by the codes of the groups' variant menus).
    HostCommand{403, u"APL", u"直線", u"直線", CommandGroup::kEditing},
    HostCommand{404, u"APN", u"長方形", u"長方形", CommandGroup::kEditing},
    HostCommand{405, u"APR", u"長方形(角あり)", u"長方形(角あり)", CommandGroup::kEditing},
    HostCommand{406, u"APS", u"長方形(角丸め)", u"長方形(角丸め)", CommandGroup::kEditing},
    HostCommand{409, u"APU", u"円", u"円", CommandGroup::kEditing},
    HostCommand{410, u"APX", u"円(正円)", u"円(正円)", CommandGroup::kEditing},
    HostCommand{411, u"APY", u"円(1/2円)", u"円(1/2円)", CommandGroup::kEditing},
    HostCommand{412, u"APZ", u"円(1/4円)", u"円(1/4円)", CommandGroup::kEditing},
    HostCommand{416, u"AQB", u"楕円", u"楕円", CommandGroup::kEditing},
    HostCommand{417, u"AQF", u"楕円(正楕円)", u"楕円(正楕円)", CommandGroup::kEditing},
    HostCommand{418, u"AQG", u"楕円(上下1/2楕円)", u"楕円(上下1/2楕円)", CommandGroup::kEditing},
    HostCommand{419, u"AQH", u"楕円(左右1/2楕円)", u"楕円(左右1/2楕円)", CommandGroup::kEditing},
    HostCommand{420, u"AQI", u"楕円(1/4楕円)", u"楕円(1/4楕円)", CommandGroup::kEditing},
    HostCommand{425, u"AQK", u"作図軌跡", u"作図軌跡", CommandGroup::kEditing},
    HostCommand{426, u"AQL", u"連続直線", u"連続直線", CommandGroup::kEditing},
    HostCommand{433, u"AQR", u"図形指定", u"図形指定", CommandGroup::kEditing},
    HostCommand{434, u"AQU", u"図形指定(ﾎﾞｯｸｽ掛)", u"図形指定(ボックス掛)", CommandGroup::kEditing},
    HostCommand{435, u"AQV", u"図形指定(ﾎﾞｯｸｽ囲)", u"図形指定(ボックス囲)", CommandGroup::kEditing},
};

// Bold and italic set on the marked ranges with the settings their dialogs saved; the chart
// drawing, chart kind and chart text direction commands.
constexpr std::array kCommandProcedures = {
    CommandProcedure{u"CBD", u"XVLTLBOLD", 1},
    CommandProcedure{u"CIT", u"ITALIC", 1},
    CommandProcedure{u"GDM", u"GRAPHDRAWMODE", 0, CommandCall::kPlain},
    CommandProcedure{u"GDS", u"GRAPHDRAW_STRAIGHT", 0, CommandCall::kPlain},
    CommandProcedure{u"GDR", u"GRAPHDRAW_RECTANGLE", 0, CommandCall::kPlain},
    CommandProcedure{u"GDC", u"GRAPHDRAW_CIRCLE", 0, CommandCall::kPlain},
    CommandProcedure{u"GDE", u"GRAPHDRAW_ELLIPSE", 0, CommandCall::kPlain},
    CommandProcedure{u"GDL", u"GRAPHDRAW_LINES", 0, CommandCall::kPlain},
    CommandProcedure{u"GDF", u"GRAPHDRAW_BRINGTOFRONT", 0, CommandCall::kPlain},
    CommandProcedure{u"GDP", u"GRAPHDRAW_SELECT", 0, CommandCall::kPlain},
    CommandProcedure{u"BDM", u"GRAPHKINDBAR", 0, CommandCall::kPlain},
    CommandProcedure{u"BDN", u"GRAPHKINDBARPILE", 0, CommandCall::kPlain},
    CommandProcedure{u"BDO", u"GRAPHKINDLINE", 0, CommandCall::kPlain},
    CommandProcedure{u"BDP", u"GRAPHKINDSTEP", 0, CommandCall::kPlain},
    CommandProcedure{u"BDQ", u"GRAPHKINDAREA", 0, CommandCall::kPlain},
    CommandProcedure{u"BDS", u"GRAPHKINDPIES", 0, CommandCall::kPlain},
    CommandProcedure{u"BDR", u"GRAPHKINDPIEPILE", 0, CommandCall::kPlain},
    CommandProcedure{u"BDT", u"GRAPHKINDRADAR", 0, CommandCall::kPlain},
    CommandProcedure{u"BDV", u"GRAPHKINDSCATTERX1", 0, CommandCall::kPlain},
    CommandProcedure{u"BDW", u"GRAPHKINDBOX", 0, CommandCall::kPlain},
    CommandProcedure{u"BDY", u"GRAPHKINDDOSU", 0, CommandCall::kPlain},
    CommandProcedure{u"BDX", u"GRAPHKINDSTOCK", 0, CommandCall::kPlain},
    CommandProcedure{u"BDZ", u"GRAPHKIND3DBAR", 0, CommandCall::kPlain},
    CommandProcedure{u"BEA", u"GRAPHKIND3DLINE", 0, CommandCall::kPlain},
    CommandProcedure{u"BEB", u"GRAPHKIND3DAREA", 0, CommandCall::kPlain},
    CommandProcedure{u"BEC", u"GRAPHKIND3DSCATTER", 0, CommandCall::kPlain},
    CommandProcedure{u"BED", u"GRAPHCHAR_YOKO", 0, CommandCall::kPlain},
    CommandProcedure{u"BEE", u"GRAPHCHAR_TATE", 0, CommandCall::kPlain},
    CommandProcedure{u"BEF", u"GRAPHCHAR_SIRISAGARI", 0, CommandCall::kPlain},
    CommandProcedure{u"BEG", u"GRAPHCHAR_SIRIAGARI", 0, CommandCall::kPlain},
    CommandProcedure{u"BEH", u"GRAPHCHAR_AOMUKE", 0, CommandCall::kPlain},
};

// The one search behind the three command lookups: `field` is a pointer to the member to compare,
// and Key has that member's type, so the comparison is by number for ids and by content for names.
// Names must match exactly, with no folding of case or of character width: CBD finds bold, cbd
// finds nothing.
template <class Key>
const HostCommand* FindBy(Key key, auto field) {
    // A linear scan from the first row, which suits a short table whose rows are grouped by
    // subject and not sorted by a key.
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const HostCommand& command) { return command.*field == key; });
    // The pointer goes into the constant table itself, so it stays valid for the whole run, and
    // the caller neither frees it nor needs to copy the row. The end iterator must not be
    // dereferenced, hence the test first.
    return found == kCommands.end() ? nullptr : &*found;
}

// The list lives only as long as the call expression that wrote it, which is enough because it is
// searched here and not kept.
bool OneOf(int32_t mode, std::initializer_list<int32_t> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

// Ids have gaps, so callers must expect null even between two known ids: 795 and 797 are found,
// 796 is not.
const HostCommand* FindCommandById(int32_t id) { return FindBy(id, &HostCommand::id); }

// The internal name is the key shared with the procedure table, so a caller holding only an id or
// a written name gets it from the row first.
const HostCommand* FindCommandByInternalName(std::u16string_view name) {
    return FindBy(name, &HostCommand::internalName);
}

// Compares the written name and not the caption, which can differ in its menu marks and in
// character width. So 直線 finds command 403, although 791 has the same caption, because the written
// name of 791 carries the chart prefix. 印刷ｲﾒｰｼﾞ finds 105 in its half-width form only.
const HostCommand* FindCommandByWrittenName(std::u16string_view name) {
    return FindBy(name, &HostCommand::writtenName);
}

// The entry says how to call as well as what: for CBD it gives XVLTLBOLD with the default call
// kind, so the caller passes the written name 太字, taken from the command's own row, and the flag
// 1. For GDM the call is plain and the 0 in its row is not passed. A command such as APL is known
// to the first table but has no entry here, so null does not mean an unknown command.
const CommandProcedure* FindCommandProcedure(std::u16string_view internalName) {
    // Compares by content and takes the first match, so a second entry for the same internal name
    // would have no effect.
    const auto found = std::find_if(kCommandProcedures.begin(), kCommandProcedures.end(),
                                    [&](const CommandProcedure& entry) { return entry.internalName == internalName; });
    return found == kCommandProcedures.end() ? nullptr : &*found;
}

// Decides from the mode and the group alone, without looking at the single command, so a command
// that must grey differently from its neighbours needs another group. A mode listed under no
// group, such as 0, greys nothing.
bool ModeGreys(int32_t mode, CommandGroup group) {
    switch (group) {
        case CommandGroup::kAlways:
            return false;
        case CommandGroup::kDocument:
            // Copy is in this group and cut in the editing group, so in mode 130 copy stays
            // available while cut is greyed; in mode 193 both are greyed.
            return mode == 193;
        case CommandGroup::kEditing:
            // 193 is repeated from the document group because the cases do not build on each
            // other: without it, editing commands would stay available in a mode that greys the
            // document commands. The list is not a range: 131 and 133 grey the group, 132 does
            // not.
            return OneOf(mode, {130, 131, 133, 137, 193, 203, 204, 205});
        case CommandGroup::kMacro:
            // Mode 209 is in neither of the other lists, so it greys the macro command and leaves
            // editing alone; in turn, 193 does not grey the macro command.
            return mode == 209;
    }
    // Reached only by a value that is none of the four enumerators, which counts as not greyed.
    // The switch has no default, so a compiler can warn when a new group is left without a case.
    return false;
}

}  // namespace khost
