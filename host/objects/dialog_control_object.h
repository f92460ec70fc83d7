#pragma once
// A control of the host's dialogs, as a script makes it with MAKEDIALOGCONTROL(ProgID, name):
// one object answers for labels (`Caption`), numeric edit value controls (`Figure`, `Digit`,
// `Max`, `Min`, `Value`), combos (`Text`, `MaxLength`, `SelStart`, `SelLength`) and lists
// (`Cells`, `IsEmpty`, `GetCount`, `GetFocusIndex`, `Selected`); which of them it is, is its
// ProgID's business. dialog_control_states.cpp keeps the states every control has (`Enabled`,
// `Visible`, `ThreeState`, `Index`, `ForeColor`, `TabIndex`, `Tab`) and the list's focus moves. The script fills a list with `AddTail` and moves its focus with `FocusIndex`. An edit
// text underlines single characters (`SetUnderLine`, `GetCharAttribute`) and inserts at its
// caret, `SelStart` (`GetCaretCharIndex`, `InsertString`); setting `Text` takes the underlines off.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/dialog_records.h"

namespace khost {

// One item of a list or combo: its caption and whether it is selected.
struct DialogItem {
    std::u16string caption;
    bool selected = false;
};
using DialogItems = std::vector<DialogItem>;
// The controls a dialog holds by name, in the order they were added.
struct NamedDialogControl {
    std::u16string name;
    plat::ComPtr<kelto::CDispatchPart> control;
};
using NamedDialogControls = std::vector<NamedDialogControl>;

// The tab pages a tab control holds at most.
inline constexpr int32_t kMaxDialogTabs = 64;

class CDialogControlObject : public kelto::CAutomationObject<CDialogControlObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CDialogControlObject(std::u16string progId, std::u16string name)
        : progId_(std::move(progId)), name_(std::move(name)) {}

    void GetProgId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDigit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDigit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMax(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMax(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMin(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMaxLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMaxLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The items (CDialogCellsObject); with an argument, the item at that 1-based index or with
    // that caption, as the items' Item gives it.
    void GetCells(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddTail(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void RemoveAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsEmpty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // dialog_control_states.cpp. SetFocusIndex(i) as FocusIndex; DisprangeToFocus() scrolls the
    // focused item into view: this host draws no list, so the item scrolled to is kept
    // (`TopIndex`). Selected(i): item i's selection mark (the invalid-call error for an index
    // past the items).
    void SetFocusIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DisprangeToFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTopIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelected(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelected(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // States kept as set: Enabled and Visible (true at first), ThreeState, Index, ForeColor (a
    // colour 0 to 0xFFFFFF, else the invalid-call error), TabIndex, Tab (the tab page shown).
    void GetEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetThreeState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutThreeState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetForeColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutForeColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTabIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTabIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTab(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Refresh(): this host draws no controls; the refreshes asked for are counted.
    void Refresh(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRefreshCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the dialog holds the application (shown modally, or locked): kept as a script sets it.
    void GetModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLock(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLock(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetCharAttribute(0, i): -1 when character i is underlined, else 0 (also for other
    // attributes); SetUnderLine(0, i, on); outside the text nothing changes.
    void GetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaretCharIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InsertString(s): s at the caret (kept within the text), not underlined; the caret after it.
    void InsertString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The caret and text as the search dialogs reach them: GetCaretPosition(line, offset) passes
    // back 0 and the caret's offset (SelStart, kept within the text); SetCaretPosition(line,
    // offset) puts the caret at the offset (kept within the text) with nothing selected;
    // GetUnicodeText and SetUnicodeText read and replace the text (the underlines off, the caret
    // kept within it); SetFocus gives the control the focus (counted: FocusCount).
    void GetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetCaretPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnicodeText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetUnicodeText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocusCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DoModal(): the dialog runs the script queued for its name (ANSWERDIALOGSCRIPT), as its own
    // code would while it is shown, prints "dialog <name> -> <answer>" and takes the answer the
    // script queued for its name (ANSWERDIALOG); true when that is 0 (confirmed), false
    // otherwise and without one.
    void DoModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The right-click help of a control: its `HelpContextID` and, for a tab control, its
    // `Width`, its `TabCount` (0 to kMaxDialogTabs; setting it makes or drops the tab pages) and
    // `Controls`(tab), the 1-based tab page (Nothing outside), each a control of its own.
    // `Controls` without an argument: the controls of a dialog by name (CDialogControlsObject).
    void GetHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTabCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTabCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Controls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Click(): this host runs no control's handler; the clicks are counted.
    void Click(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetClickCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A control of the dialog by name (dialog_control_window.cpp): made on first use, the
    // same one afterwards; at most kMaxNamedControls of them.
    void NamedControl(const std::u16string& name, kelto::CMacroValue& result);
    static constexpr size_t kMaxNamedControls = 64;
    // The dialog as a window (dialog_control_window.cpp): DispResult shows it and Close closes
    // it, each printed as "dialog NAME shown" / "dialog NAME closed"; Left, Top and Height of a
    // headless dialog are 0.
    void DispResult(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The values a search dialog's code keeps for its sub-dialogs (dialog_form_values.cpp), kept
    // as set: the selected text of its combo box and its length (`M_SelText`, `M_SelLength`),
    // the piece a sub-dialog hands back (`TextBack`) and, for a sub-dialog, the name of the
    // dialog that opened it (`ParentDialogName`).
    void GetSelectedText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelectedText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectedLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelectedLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTextBack(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentDialogName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParentDialogName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A record view, the file dialogs' document-information view (dialog_record_view.cpp): its
    // `Records` (dialog_records.h), and the message it shows instead of them while
    // `xvlVirtualNoEntry` is true (`NoEntryMsg`), each kept as set.
    void GetRecords(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVirtualNoEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVirtualNoEntry(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNoEntryMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNoEntryMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct FormValues {
        std::u16string selectedText;
        int32_t selectedLength = 0;
        std::u16string textBack;
        std::u16string parentDialogName;
    };

    std::u16string progId_;
    std::u16string name_;
    FormValues form_;
    std::shared_ptr<DialogRecords> records_ = std::make_shared<DialogRecords>();
    bool virtualNoEntry_ = false;
    std::u16string noEntryMessage_;
    std::u16string caption_;
    std::u16string text_;
    std::vector<bool> underlined_;  // one flag per unit of text_
    double figure_ = 0.0;
    double digit_ = 0.0;
    double max_ = 0.0;
    double min_ = 0.0;
    double value_ = 0.0;
    int32_t maxLength_ = 0;
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
    int32_t focusIndex_ = 0;
    int32_t topIndex_ = 0;
    int32_t refreshes_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool threeState_ = false;
    int32_t index_ = 0;
    int32_t foreColor_ = 0;
    int32_t tabIndex_ = 0;
    int32_t tab_ = 0;
    bool modal_ = false;
    bool lock_ = false;
    int32_t helpContextId_ = 0;
    int32_t width_ = 0;
    int32_t clicks_ = 0;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> tabPages_;
    std::shared_ptr<NamedDialogControls> namedControls_ = std::make_shared<NamedDialogControls>();
    int32_t focuses_ = 0;
    std::shared_ptr<DialogItems> items_ = std::make_shared<DialogItems>();
};

// A dialog's `Controls`: `Item`(name or 1-based position), its default member, gives the
// control (the invalid-call error when none is there, as for a control the dialog lacks);
// `Add`(ProgID, name) gives the control of that name, made when the dialog has none; `Count`.
class CDialogControlsObject : public kelto::CAutomationObject<CDialogControlsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CDialogControlsObject(std::shared_ptr<NamedDialogControls> controls) : controls_(std::move(controls)) {}
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<NamedDialogControls> controls_;
};

// A control's `Cells`: `Item`(index or caption), its default member, gives the item.
class CDialogCellsObject : public kelto::CAutomationObject<CDialogCellsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CDialogCellsObject(std::shared_ptr<DialogItems> items) : items_(std::move(items)) {}
    // Nothing for an index or caption that names no item.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<DialogItems> items_;
};

// One item of a list or combo, at its position: its `Caption` and `Selected` mark, read and
// set; the invalid-call error once the list holds no item there.
class CDialogCellObject : public kelto::CAutomationObject<CDialogCellObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CDialogCellObject(std::shared_ptr<DialogItems> items, size_t index) : items_(std::move(items)), index_(index) {}
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelected(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelected(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    DialogItem& Item() const;
    std::shared_ptr<DialogItems> items_;
    size_t index_;  // from 0
};

// MAKEDIALOGCONTROL(ProgID, name?): a new dialog control.
void MakeDialogControl(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
