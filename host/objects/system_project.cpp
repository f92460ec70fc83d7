#include "host/objects/system_project.h"

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"

namespace khost {
namespace {

struct SystemToolBar {
    const char16_t* name;
    bool visible;
    const char16_t* buttons;
};

struct SystemMenuBar {
    const char16_t* name;
    int32_t kind;
    const char16_t* menus;  // see menubars_object.h
};

constexpr SystemMenuBar kSystemMenuBars[] = {
    {u"メインメニュー", 0, u"ファイル:AOP,ASV;編集:BCT,BPS;書式:CBD,CIT;ウィンドウ:ACL"},
    {u"NoMDIChildMenu", 1, u"ファイル:AOP"},
};

// The menubar of chart editing, which the library puts together with the main menu's menus when
// a chart is first edited; it is no menubar the menu file keeps.
constexpr SystemMenuBar kChartMenuBar = {u"グラフメニュー", 1, u"編集:BCT,BPS;グラフ:GAA,GAB"};

constexpr SystemToolBar kSystemToolBars[] = {
    {u"標準", true, u"新規作成,開く,上書き保存,印刷,切り取り,コピー,貼り付け"},
    {u"書式１", true, u"フォント,文字サイズ,太字,斜体,下線"},
    {u"作図", false,
     u"直線,作図軌跡,連続直線,長方形,長方形(角あり),長方形(角丸め),円,円(正円),円(1/2円),円(1/4円),楕円,"
     u"楕円(正楕円),楕円(上下1/2楕円),楕円(左右1/2楕円),楕円(1/4楕円),図形指定,図形指定(ﾎﾞｯｸｽ掛),図形指定(ﾎﾞｯｸｽ囲)"},
    {u"罫線", false, u"罫線,罫線消去"},
};

// The stored macros of the host's objects, which start-up (and, for a document window, its
// set-up on load) hands to their Macros (this host runs none, so the elements hold no text), of
// its command set and settings, the click macros the message dialogs' buttons and the
// external converters' and pop-up menus' items read, and the macros of the drawing toolbox's
// lists and buttons.
constexpr const char16_t* kMacroElements[] = {u"ToolBars",  u"Dialogs",         u"APPLICATION",
                                              u"Windows",   u"Window",          u"MenuBars",        u"StatusBar",
                                              u"Project_Setting", u"KeltoProject_Command", u"Tbstd",
                                              u"ButtonPush", u"Fantn", u"Popm",
                                              u"Lnstl", u"Lnsiz", u"Arstl", u"Csrct", u"Csen", u"Csden",
                                              u"Fgrsv", u"Csupd", u"Strln", u"Lcsln", u"Cntln"};

// The work place's settings that start-up hands to it (WorkPlace.LoadSettings).
constexpr char16_t kWorkPlaceSettings[] = u"QueueMode=0;DialogIME=0";

void SetSystemText(kelto::CMacroValue& slot, const char16_t* text) {
    slot.SetString(kelto::CMacroString::ConstructFromWide(text));
}

}  // namespace

ProjectImage MakeSystemProjectImage() {
    ProjectImage project;
    project.name = u"SYSTEM";
    project.majorVersion = 8;
    project.minorVersion = 2;
    project.revision = 3;
    kelto::CMacroValue& caption = *project.caption;
    caption.MakeArray();
    SetSystemText(caption.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Status")}), u"Init");
    kelto::CMacroValue& list = caption.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"ToolBars")});
    list.MakeArray();
    int32_t id = 1;
    for (const SystemToolBar& toolBar : kSystemToolBars) {
        kelto::CMacroValue& entry = list.GetArray()->Slot(kelto::MacroArray::Key{id++});
        entry.MakeArray();
        SetSystemText(entry.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Name")}), toolBar.name);
        entry.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Visible")}).SetBool(toolBar.visible ? -1 : 0);
        entry.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Fixed")}).SetBool(0);
        ProjectElementImage& element = project.elements.emplace_back();
        element.name = toolBar.name;
        element.type = 5;
        element.subType = 3;
        element.locationType = 2;
        element.location = toolBar.name;
        element.definition = toolBar.buttons;
    }
    for (const char16_t* name : kMacroElements) project.elements.emplace_back().name = name;
    for (ProjectElementImage& element : project.elements) {
        if (element.name == u"Project_Setting") element.definition = kWorkPlaceSettings;
    }
    kelto::CMacroValue& menuBars = caption.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"MenuBars")});
    menuBars.MakeArray();
    int32_t index = 0;
    for (const SystemMenuBar& menuBar : kSystemMenuBars) {
        kelto::CMacroValue& entry = menuBars.GetArray()->Slot(kelto::MacroArray::Key{index++});
        entry.MakeArray();
        SetSystemText(entry.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Name")}), menuBar.name);
        entry.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Kind")}).SetLong(menuBar.kind);
        ProjectElementImage& element = project.elements.emplace_back();
        element.name = menuBar.name;
        element.type = 5;
        element.subType = 1;
        element.locationType = 2;
        element.location = menuBar.name;
        element.definition = menuBar.menus;
    }
    ProjectElementImage& chart = project.elements.emplace_back();
    chart.name = kChartMenuBar.name;
    chart.type = 5;
    chart.subType = 1;
    chart.locationType = 2;
    chart.location = kChartMenuBar.name;
    chart.definition = kChartMenuBar.menus;
    return project;
}

}  // namespace khost
