/*
 * Carries out what the object dialogs returned: one procedure inserts an object frame, the other
 * converts the selected object and sets its icon display. Both read the dialog data through
 * ObjectDialog, by item number, and the same number can mean different things in the two dialogs.
 * An insertion is recorded only after the host has returned an object. A change stops at a refused
 * conversion, before the icon is touched.
 */
#include "library/frames/object_frame_commands.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/commands/error_messages.h"
#include "library/commands/host_calls.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frames/frame_dialog_values.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using ObjectPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kObjectInserted = 891;
constexpr int32_t kNewObject = 1;
constexpr int32_t kConvert = 1;
constexpr int32_t kNoTypeChosen = 1;
constexpr int32_t kObjectErrorButtons = 1;
constexpr int32_t kValues = 3;

// The dialog data's element 3 values, as numbers and texts (missing ones empty).
class ObjectDialog {
public:
    explicit ObjectDialog(const CMacroValue& data) : data_(kelto::Dereferenced(data)) {}
    const CMacroValue* Element(int32_t item) const { return FrameDialogElement(data_, kValues, item); }
    int32_t Long(int32_t item) const { return FrameDialogLong(data_, kValues, item); }
    double Number(int32_t item) const { return FrameDialogNumber(data_, kValues, item); }
    bool Flag(int32_t item) const {
        const CMacroValue* value = Element(item);
        return value != nullptr && value->ToBool();
    }
    std::u16string Text(int32_t item) const {
        const CMacroValue* value = Element(item);
        return value != nullptr ? TextOf(*value) : std::u16string();
    }

private:
    // A reference into the value passed in, not a copy, so that value must outlive this object.
    const CMacroValue& data_;
};

// The icon of an object shown as an icon: file, index, label.
struct IconValues {
    std::u16string file;
    int32_t index = 0;
    std::u16string label;
};

IconValues IconOf(const ObjectDialog& e, bool asIcon) {
    // Without icon display the file and label are empty and the index is 0, and these are still
    // passed to the host's insertion call.
    if (!asIcon) return {};
    return {e.Text(8), e.Long(9), e.Text(10)};
}

// The ProgID of an object type, from the object-server list's entry for its name.
std::u16string ProgIdOfType(const std::u16string& typeName) {
    // An empty ProgID comes back when the server list cannot be had or its answer for the name is
    // not an object.
    CMacroValue list;
    CallOnGlobal(u"MacroEngine", u"CreateObject", &list, CMacroArgSpec().SetWide(u"VL.OleServer.1"));
    const ObjectPtr servers = ObjectOf(list);
    if (!servers) return {};
    CMacroValue entry;
    CallDefaultMember(*servers, entry, CMacroArgSpec().SetWide(typeName.c_str()));
    const ObjectPtr server = ObjectOf(entry);
    return server ? TextMemberOf(*server, u"ProgID") : std::u16string();
}

void RecordInsertion(const ObjectDialog& e, const std::u16string& source, bool asIcon, const IconValues& icon) {
    RecordedArguments arguments;
    const bool newObject = e.Long(1) == kNewObject;
    // Argument 1 is 1 for a new object, 3 for a file with item 12 equal to 1, and 2 for any other
    // file. Item 12 is the same value that AddFromFile receives as a flag.
    arguments.Long(1, newObject ? 1 : (e.Long(12) == 1 ? 3 : 2));
    SetTextValue(arguments.Slot(2), source);
    arguments.Copy(3, e.Element(16));
    arguments.Copy(4, e.Element(17));
    const int32_t unit = e.Long(14);
    // The number is recorded multiplied by the factor of its unit, and the unit itself goes into
    // argument 6, so the two belong together.
    arguments.Number(5, e.Number(15) * FrameLengthFactor(unit));
    arguments.Long(6, unit);
    arguments.Bool(7, asIcon);
    if (asIcon) {
        SetTextValue(arguments.Slot(8), icon.file);
        // Recorded one higher than the index given to the host: index 0 is recorded as 1.
        // Arguments 8 to 10 are set only for an object shown as an icon.
        arguments.Long(9, icon.index + 1);
        SetTextValue(arguments.Slot(10), icon.label);
    }
    arguments.RecordAs(kObjectInserted);
}

void ShowWindowLastError() {
    const int32_t error = LongOnGlobal(u"Window", u"LastError");
    if (error != 0) ShowErrorByCode(error, kObjectErrorButtons);
}

bool IsObjectValue(const CMacroValue& value) { return static_cast<bool>(ObjectOf(value)); }

// The type identifier at a 1-based place of a list of the dialog, empty when there is none.
std::u16string TypeAt(const ObjectDialog& e, int32_t list, int32_t place) {
    const CMacroValue* types = e.Element(list);
    const CMacroValue* type = types != nullptr ? ArrayElement(*types, place) : nullptr;
    return type != nullptr ? TextOf(kelto::Dereferenced(*type)) : std::u16string();
}

// Convert or activate as the chosen type; 0 when nothing was called.
int32_t ConvertChosenType(kelto::CDispatchPart& object, const ObjectDialog& e) {
    const bool convert = e.Long(1) == kConvert;
    // Item 1 decides which pair of items is read: the place in 6 with the list in 8 to convert, or
    // the place in 7 with the list in 9 to activate. With item 1 at 1 and item 6 at 3, the third
    // type of list 8 goes to Convert.
    const int32_t place = e.Long(convert ? 6 : 7);
    // Place 1 stands for no choice, so nothing is called and the 0 lets the caller go on to the
    // icon.
    if (place == kNoTypeChosen) return 0;
    const std::u16string type = TypeAt(e, convert ? 8 : 9, place);
    CMacroValue answer;
    static_cast<void>(
        CallMethodByName(object, convert ? u"Convert" : u"ActivateAs", &answer, CMacroArgSpec().SetWide(type.c_str())));
    return kelto::Dereferenced(answer).ToLong();
}

void SetIconDisplay(kelto::CDispatchPart& object, const ObjectDialog& e) {
    if (!e.Flag(5)) {
        PutBoolMember(object, u"DisplayAsIcon", false);
        return;
    }
    // The file, index and label are put first, so the icon is already described when its display
    // is switched on. Switching it off above leaves these three alone.
    PutTextMember(object, u"IconFileName", e.Text(2));
    PutLongMember(object, u"IconIndex", e.Long(3));
    PutTextMember(object, u"IconLabel", e.Text(4));
    PutBoolMember(object, u"DisplayAsIcon", true);
}

}  // namespace

void MakeObjectFrameProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ObjectDialog e(*args.GetItem(0));
    const bool newObject = e.Long(1) == kNewObject;
    const std::u16string file = e.Text(11);
    // A file insertion without a file name ends quietly, with no message and no record. A new
    // object needs no name, as it is made from its type.
    if (!newObject && file.empty()) return;
    const bool asIcon = e.Flag(6);
    const IconValues icon = IconOf(e, asIcon);
    const ObjectPtr list = RequireObjectProperty(*RequiredGlobal(u"Document"), u"OLEObjects");
    CMacroValue made;
    std::u16string source;
    if (newObject) {
        source = ProgIdOfType(e.Text(13));
        static_cast<void>(CallMethodByName(*list, u"Add", &made, CMacroArgSpec().SetWide(u""),
                                           CMacroArgSpec().SetWide(source.c_str()), CMacroArgSpec().SetBool(asIcon),
                                           CMacroArgSpec().SetWide(icon.file.c_str()),
                                           CMacroArgSpec().SetLong(icon.index),
                                           CMacroArgSpec().SetWide(icon.label.c_str()), CMacroArgSpec().SetBool(1)));
    } else {
        source = file;
        // The order differs from Add: the flag from item 12 comes before the icon flag, and there
        // is no closing flag after the label.
        static_cast<void>(
            CallMethodByName(*list, u"AddFromFile", &made, CMacroArgSpec().SetWide(u""),
                             CMacroArgSpec().SetWide(file.c_str()), CMacroArgSpec().SetBool(e.Long(12) == 1),
                             CMacroArgSpec().SetBool(asIcon), CMacroArgSpec().SetWide(icon.file.c_str()),
                             CMacroArgSpec().SetLong(icon.index), CMacroArgSpec().SetWide(icon.label.c_str())));
    }
    // The outcome of the call itself is dropped above; whether an object came back decides between
    // the host's error and the record.
    if (!IsObjectValue(made)) {
        ShowWindowLastError();
        return;
    }
    RecordInsertion(e, source, asIcon, icon);
}

void ChangeObjectProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const ObjectDialog e(*args.GetItem(0));
    CMacroValue selected;
    // Only the first frame of the selection is changed, however many are selected.
    CallDefaultMember(*RequireObjectProperty(*RequiredGlobal(u"Document"), u"FrameSelections"), selected,
                      CMacroArgSpec().SetLong(1));
    const ObjectPtr object = ObjectOf(selected);
    if (!object) return;
    // The conversion runs before the icon display is set, and a nonzero answer is shown as an
    // error code and ends the change there.
    const int32_t refused = ConvertChosenType(*object, e);
    if (refused != 0) {
        ErrorMsgBoxEx(refused, nullptr);
        return;
    }
    // A false result means that setting the icon display did not go through, and the window's last
    // error is then shown if it is not 0.
    if (!RunReportingHostErrors([&] { SetIconDisplay(*object, e); })) ShowWindowLastError();
}

}  // namespace klib
