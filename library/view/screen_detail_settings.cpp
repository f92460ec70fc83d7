/*
 * Carries the screen detail dialog's values over to the view and, during a recording, into one
 * statement of 54 arguments. The Apply functions write the common part and then the draft, image
 * and print pages whose flag item is set; the Record functions read the same dialog items into
 * fixed argument places. The two sides share item numbers and conditions, so a change to one
 * usually needs the same change in the other. The common part comes first, and the selection is
 * recomputed only after redrawing is back on. Both zoom mappings are shared, so the zoom recorded
 * matches the one applied.
 */
#include "library/view/screen_detail_settings.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/startup/function_key_row.h"
#include "library/view/zoom_codes.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kScreenDetailStatement = 253;
constexpr int32_t kRecordedArguments = 54;
constexpr int32_t kColorTypeFlag = 1;
constexpr int32_t kColorTypeValue = 2;

// The present pages: the item that says so and the screen type whose zoom codes they use.
constexpr int32_t kDraftPage = 12;
constexpr int32_t kImagePage = 28;
constexpr int32_t kPrintPage = 50;

int32_t DraftZoomCode(const DialogValues& values) {
    // Goes through the same item mapping as ApplyDraftPage; the percentage is not part of the code
    // and is recorded separately.
    return RecordedZoomOf(1, DraftZoomSpecialOfItem(values.Long(13)), 0).code;
}
int32_t PageZoomCode(const DialogValues& values, int32_t item) {
    return RecordedZoomOf(2, PageZoomSpecialOfItem(values.Long(item)), 0).code;
}

bool Either(const DialogValues& values, int32_t first, int32_t second) {
    return values.Long(first) != 0 || values.Long(second) != 0;
}

// One setup object and the dialog's values, written in the order the view wants them.
class PageWriter {
public:
    PageWriter(kelto::CDispatchPart& setup, const DialogValues& values) : setup_(setup), values_(values) {}

    void Switch(const char16_t* name, int32_t item) { SetViewBool(setup_, name, values_.IsOne(item)); }
    void Long(const char16_t* name, int32_t item) { SetViewLong(setup_, name, values_.Long(item)); }
    // The standard-colour flag, and the colour only without it.
    void Colour(const char16_t* name, int32_t standardItem, int32_t colourItem) {
        // With the standard colour set, the colour value in the view is left untouched and the
        // dialog's is ignored.
        const bool standard = values_.Flag(standardItem);
        SetViewIndexedLong(setup_, name, kColorTypeFlag, standard ? 1 : 0);
        if (!standard) SetViewIndexedLong(setup_, name, kColorTypeValue, values_.Long(colourItem));
    }
    // Changes the pages side by side; the cursor is brought into view when they changed.
    void Pages(int32_t item) {
        const int32_t pages = values_.Long(item);
        // Has to be read before the new number is written, or the comparison would never find a
        // change.
        const bool changed = ViewLong(setup_, u"MultiPageNumber") != pages;
        SetViewLong(setup_, u"MultiPageNumber", pages);
        if (changed) {
            RequireMember(CallMethodByName(*ViewGlobal(u"Cursor"), u"Appear", nullptr, CMacroArgSpec().SetLong(1)));
        }
    }
    // The percentage (when the list item selects it) then the zoom kind.
    void PageZoom(int32_t listItem, int32_t percentItem) {
        const int32_t special = PageZoomSpecialOfItem(values_.Long(listItem));
        // Only list item 1 writes the percentage. Item 1 thus sets Zoom and then ZoomSpecial 0,
        // while item 5 leaves Zoom alone and sets ZoomSpecial 102.
        if (values_.Long(listItem) == 1) Long(u"Zoom", percentItem);
        SetViewLong(setup_, u"ZoomSpecial", special);
    }
    void RulerUnit(int32_t unitItem, int32_t firstRuler, int32_t secondRuler) {
        // With neither ruler shown, the unit the view already has is kept.
        if (Either(values_, firstRuler, secondRuler)) Long(u"RulerUnit", unitItem);
    }
    kelto::CDispatchPart& Setup() { return setup_; }

private:
    kelto::CDispatchPart& setup_;
    const DialogValues& values_;
};

// True when the view changed in a way that moves the selection.
bool ApplyCommonPart(const DialogValues& values) {
    const ViewObject panes = ViewGlobal(u"Panes");
    const ViewObject pane = CurrentPaneObject();
    // Compared before the next line overwrites it; a new screen type makes the caller recompute
    // the selection.
    const bool changed = ViewLong(*panes, u"ScreenType") != values.Long(1);
    SetViewLong(*panes, u"ScreenType", values.Long(1));
    PageWriter common(*pane, values);
    common.Switch(u"DisplayHScrollBar", 3);
    common.Switch(u"DisplayVScrollBar", 2);
    common.Switch(u"DisplayIndentMark", 5);
    common.Switch(u"DisplayAlignMark", 5);
    common.Switch(u"DisplayTabMark", 6);
    common.Switch(u"DisplaySpaceMark", 6);
    // One dialog item switches all five of these marks, just as items 5 and 6 each switch two
    // marks above.
    for (const char16_t* mark : {u"DisplayReturnMark", u"DisplayPageFeed", u"DisplayColumnBreakMark",
                                 u"DisplayXreturnMark", u"DisplayLineBreakMark"}) {
        common.Switch(mark, 4);
    }
    common.Switch(u"DisplayCharAttribute", 8);
    // Not a plain switch: the property takes 2 when the item is on and 1 when it is off.
    SetViewLong(*pane, u"KeisenDisplayType", values.IsOne(9) ? 2 : 1);
    CallProcedure(u"SETDISPLAYCHARINFORMATION", nullptr, CMacroArgSpec().SetBool(values.IsOne(10) ? 1 : 0));
    SetFunctionKeyDisplay(values.IsOne(11));
    return changed;
}

// Returns true when the comment lines or the picked-out contents were switched over, the two
// changes on this page that call for a new selection.
bool ApplyDraftPage(const DialogValues& values) {
    PageWriter page(*SetupOfScreenType(1), values);
    page.Colour(u"BackColor", 14, 15);
    page.Colour(u"CharColor", 16, 17);
    const int32_t special = DraftZoomSpecialOfItem(values.Long(13));
    SetViewLong(page.Setup(), u"ZoomSpecial", special);
    // The mapping gives 0 when no special zoom is chosen, and only then does the percentage in
    // item 45 count. For list item 4 the kind is 102 and item 45 is ignored.
    if (special == 0) page.Long(u"Zoom", 45);
    page.Switch(u"DisplayHRuler", 18);
    // Here and below, a unit or colour is written only when the thing it belongs to is shown, so
    // hiding it keeps the view's earlier setting.
    if (values.IsOne(18)) page.Long(u"RulerUnit", 19);
    // The old state is read before the switch is written, since afterwards the two would be equal.
    bool changed = ReadBoolMember(page.Setup(), u"DisplayCommentLine") != values.IsOne(20);
    page.Switch(u"DisplayCommentLine", 20);
    page.Switch(u"DisplayPageDivideLine", 21);
    page.Switch(u"DisplayLineAttribute", 22);
    page.Switch(u"DisplayLineNumber", 23);
    page.Switch(u"DisplayBetweenLine", 24);
    if (values.IsOne(24)) page.Long(u"BetweenLineColor", 25);
    page.Switch(u"DisplayLinePitch", 26);
    if (values.IsOne(26)) page.Long(u"LinePitchUnit", 27);
    page.Switch(u"DisplayFigureMark", 44);
    const ViewObject panes = ViewGlobal(u"Panes");
    // This setting belongs to the collection of panes, not to the draft setup object, and is
    // likewise compared before it is written.
    if (ReadBoolMember(*panes, u"PickOutContents") != values.IsOne(46)) changed = true;
    SetViewBool(*panes, u"PickOutContents", values.IsOne(46));
    return changed;
}

void ApplyImagePage(const DialogValues& values) {
    PageWriter page(*SetupOfScreenType(2), values);
    page.Colour(u"BackColor", 31, 32);
    page.Colour(u"CharColor", 33, 34);
    page.PageZoom(29, 30);
    page.Switch(u"DisplayVRuler", 38);
    page.Switch(u"DisplayHRuler", 37);
    page.Pages(43);
    page.RulerUnit(39, 37, 38);
    // The margin area is written only for a single page; with more pages side by side its setting
    // stays as it was.
    if (values.Long(43) == 1) page.Switch(u"DisplayMarginArea", 47);
    // Margin lines and crop marks share one switch, one pattern and one colour. These are set
    // before the two displays are switched on below.
    if (values.IsOne(40)) {
        page.Long(u"MarginLinePattern", 41);
        page.Long(u"TomboPattern", 41);
        page.Long(u"MarginLineColor", 42);
        page.Long(u"TomboColor", 42);
    }
    page.Switch(u"DisplayMarginLine", 40);
    page.Switch(u"DisplayTombo", 40);
    page.Switch(u"DisplayOLEFrame", 35);
    page.Switch(u"DisplayAtlasFrame", 36);
    page.Switch(u"DisplayBetweenLine", 48);
    if (values.IsOne(48)) page.Long(u"BetweenLineColor", 49);
}

void ApplyPrintPage(const DialogValues& values) {
    PageWriter page(*SetupOfScreenType(3), values);
    page.PageZoom(55, 56);
    page.Switch(u"DisplayVRuler", 57);
    page.Switch(u"DisplayHRuler", 58);
    page.Pages(59);
    page.RulerUnit(60, 57, 58);
}

class RecordArguments {
public:
    RecordArguments(const DialogValues& values, CMacroValue& arguments) : values_(values), arguments_(arguments) {
        arguments_.MakeArray();
        // Touches every key so that the array has all 54 elements from the start. An argument
        // whose condition fails later stays empty but keeps its place, and the later ones do not
        // shift.
        for (int32_t key = 1; key <= kRecordedArguments; ++key) Slot(key);
    }
    void Item(int32_t argument, int32_t item) { values_.Copy(item, Slot(argument)); }
    void ItemWhen(bool condition, int32_t argument, int32_t item) {
        if (condition) Item(argument, item);
    }
    void Long(int32_t argument, int32_t value) { Slot(argument).SetLong(value); }
    void RgbWhen(bool condition, int32_t argument, int32_t item) {
        if (!condition) return;
        // The result goes straight into the argument's slot, so the colour is recorded in the
        // converted form and not as the dialog held it.
        CallProcedure(u"CONVERTCOLORREFTORGB", &Slot(argument), CMacroArgSpec().SetLong(values_.Long(item)));
    }
    // The zoom code, and the percentage only with code 100.
    void Zoom(int32_t argument, int32_t code, int32_t percentItem) {
        Long(argument, code);
        // The percentage takes the place right after the code: Zoom(12, ...) fills argument 12
        // and, for code 100, argument 13, which is empty otherwise.
        ItemWhen(code == kZoomCodePercentage, argument + 1, percentItem);
    }

private:
    CMacroValue& Slot(int32_t key) { return arguments_.GetArray()->Slot(kelto::MacroArray::Key{key}); }
    const DialogValues& values_;
    CMacroValue& arguments_;
};

void RecordCommonPart(const DialogValues& v, RecordArguments& r) {
    const int32_t type = v.Long(1);
    // Screen types 1 and 2 change places in the statement; other types are recorded unchanged.
    r.Long(1, type == 1 ? 2 : type == 2 ? 1 : type);
    // The order of these items is the order of arguments 2 to 11: item 2 goes to argument 2, item
    // 10 to argument 4 and item 9 to argument 11.
    constexpr int32_t kItems[] = {2, 3, 10, 11, 7, 4, 5, 6, 8, 9};
    int32_t argument = 2;
    for (const int32_t item : kItems) r.Item(argument++, item);
}

void RecordDraftPage(const DialogValues& v, RecordArguments& r) {
    // The draft page owns arguments 12 to 29, the image page 30 to 47 and the print page 48 to 53.
    // None may reach into another's range.
    r.Zoom(12, DraftZoomCode(v), 45);
    r.Item(14, 21);
    r.Item(15, 23);
    r.Item(16, 26);
    r.ItemWhen(v.IsOne(26), 17, 27);
    r.Item(18, 24);
    r.RgbWhen(v.IsOne(24), 19, 25);
    r.Item(20, 18);
    r.ItemWhen(v.IsOne(18), 21, 19);
    r.Item(22, 22);
    r.Item(23, 44);
    r.Item(24, 20);
    r.Item(25, 46);
    r.Item(26, 14);
    r.RgbWhen(!v.Flag(14), 27, 15);
    r.Item(28, 16);
    r.RgbWhen(!v.Flag(16), 29, 17);
}

void RecordImagePage(const DialogValues& v, RecordArguments& r) {
    r.Zoom(30, PageZoomCode(v, 29), 30);
    r.Item(32, 43);
    r.ItemWhen(v.Long(43) == 1, 33, 47);
    r.Item(34, 40);
    // Pattern and colour are recorded only with the margin lines on, the same condition under
    // which ApplyImagePage writes them.
    r.ItemWhen(v.IsOne(40), 35, 41);
    r.RgbWhen(v.IsOne(40), 36, 42);
    r.Item(37, 48);
    r.RgbWhen(v.IsOne(48), 38, 49);
    r.Item(39, 37);
    r.Item(40, 38);
    r.ItemWhen(Either(v, 37, 38), 41, 39);
    r.Item(42, 35);
    r.Item(43, 36);
    r.Item(44, 31);
    r.RgbWhen(!v.Flag(31), 45, 32);
    r.Item(46, 33);
    r.RgbWhen(!v.Flag(33), 47, 34);
}

void RecordPrintPage(const DialogValues& v, RecordArguments& r) {
    r.Zoom(48, PageZoomCode(v, 55), 56);
    r.Item(50, 59);
    r.Item(51, 58);
    r.Item(52, 57);
    r.ItemWhen(Either(v, 57, 58), 53, 60);
}

}  // namespace

int32_t DraftZoomSpecialOfItem(int32_t item) {
    if (item == 2) return 3;
    // List items 3 to 8 become 101 to 106. Items outside the listed ones, item 1 among them, give
    // 0, which the callers take as a plain percentage.
    if (item >= 3 && item <= 8) return 98 + item;
    if (item == 9) return 1;
    return 0;
}

int32_t PageZoomSpecialOfItem(int32_t item) {
    if (item == 2) return 9;
    // Two runs with different offsets: items 3 to 11 become 100 to 108, and items 12 to 18 become
    // 1 to 7. The draft list has its own mapping, so the same item differs there: item 3 is 101 in
    // the draft list and 100 here.
    if (item >= 3 && item <= 11) return 97 + item;
    if (item >= 12 && item <= 18) return item - 11;
    return 0;
}

void MakeScreenDetailRecord(const DialogValues& values, CMacroValue& arguments) {
    RecordArguments record(values, arguments);
    RecordCommonPart(values, record);
    // A page that is not present leaves its whole range of arguments empty.
    if (values.Flag(kDraftPage)) RecordDraftPage(values, record);
    if (values.Flag(kImagePage)) RecordImagePage(values, record);
    if (values.Flag(kPrintPage)) RecordPrintPage(values, record);
    record.Long(kRecordedArguments, 0);
}

void ExecuteScreenDetailSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DialogValues values(*args.GetItem(0));
    SetWindowRedraw(false);
    bool viewChanged = ApplyCommonPart(values);
    // The flag is tested first, so an absent page is not applied. The earlier result does not
    // appear in the condition, so a changed common part cannot make the draft page be skipped.
    if (values.Flag(kDraftPage) && ApplyDraftPage(values)) viewChanged = true;
    if (values.Flag(kImagePage)) ApplyImagePage(values);
    if (values.Flag(kPrintPage)) ApplyPrintPage(values);
    SetWindowRedraw(true);
    // Only the common part and the draft page can ask for this; the image and print pages report
    // no change.
    if (viewChanged) RecomputeSelection();
    CallProcedure(u"SETDISPLAYFULLSCREEN", nullptr, CMacroArgSpec().SetBool(values.IsOne(7) ? 1 : 0));
    if (IsRecording()) {
        CMacroValue arguments;
        // Built from the dialog's values after they were applied, so an error raised while
        // applying them leaves no statement in the recording.
        MakeScreenDetailRecord(values, arguments);
        RecordStatement(kScreenDetailStatement, arguments);
    }
}

}  // namespace klib
