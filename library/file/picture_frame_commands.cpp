/*
 * Makes a picture frame in the document or changes the selected one from a dialog's values. Both
 * entry points copy the values into a PictureValues and point a PictureSettings at them, with
 * different positions: the clip file is item 6 when making and item 2 when changing. The picture
 * control then gets its properties by late-bound calls, the item is refreshed and, while the
 * recorder is on, a statement describing the finished work is recorded last.
 */
#include "library/file/picture_frame_commands.h"

#include <array>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kPictureMadeStatement = 617;
constexpr int32_t kPictureChangedStatement = 618;
constexpr int32_t kPictureValueCount = 11;

// Elements 1 to 11 of element 3 of the dialog data; a missing one reads as empty.
class PictureValues {
public:
    explicit PictureValues(const CMacroValue& dialogData) {
        const CMacroValue* values = ArrayElement(dialogData, 3);
        if (!values || values->GetType() != kelto::macro_type::kArray) {
            // The loop below reads through `values`, so it relies on this call not returning.
            kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
        }
        for (int32_t i = 0; i < kPictureValueCount; ++i) {
            if (const CMacroValue* element = ArrayElement(*values, i + 1)) items_[i].Copy(*element);
        }
    }
    // The index runs from 1 to 11 like the dialog's elements and is not checked; 11 gives
    // items_[10].
    CMacroValue& operator[](int32_t index) { return items_[index - 1]; }

private:
    std::array<CMacroValue, kPictureValueCount> items_;
};

// The pointers are borrowed from a PictureValues, which must outlive this. They are not const
// because Put passes the values on by reference.
struct PictureSettings {
    CMacroValue* file;
    CMacroValue* clipFile;
    CMacroValue* stretched;
    CMacroValue* transparent;
    CMacroValue* style;
};

DispatchPtr ObjectOfMember(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    ReadMember(object, name, value);
    return ObjectOf(value);
}

void Put(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& value) {
    RequireMember(PutPropertyByName(object, name, CMacroArgSpec().SetValueRef(&value)));
}

// The item's link to a web source dropped and its picture read again from the control.
void RefreshItem(kelto::CDispatchPart& item) {
    CMacroValue empty;
    RequireMember(PutPropertyByName(item, u"xvlSourceURL", CMacroArgSpec().SetValueRef(&empty)));
    CallPlainMethod(item, u"UpdateFromServer");
}

void SetStatementItem(CMacroValue& statement, int32_t index, const CMacroValue& value) {
    statement.GetArray()->Slot(kelto::MacroArray::Key{index}).Copy(value);
}

void SetStatementLong(CMacroValue& statement, int32_t index, int32_t value) {
    statement.GetArray()->Slot(kelto::MacroArray::Key{index}).SetLong(value);
}

// The statement's first four items: the file, the clip file (the style when there is none),
// 1 when not stretched, transparency as 0 or 1.
void StartPictureStatement(CMacroValue& statement, const PictureSettings& settings) {
    // Must come before any item is set, since the setters use the statement's array without
    // checking for it.
    statement.MakeArray();
    SetStatementItem(statement, 1, *settings.file);
    SetStatementItem(statement, 2, TextOf(*settings.clipFile).empty() ? *settings.style : *settings.clipFile);
    SetStatementLong(statement, 3, settings.stretched->ToLong() != 1 ? 1 : 0);
    SetStatementLong(statement, 4, settings.transparent->ToBool() ? 1 : 0);
}

void ChangeSelectedPicture(const PictureSettings& settings) {
    const DispatchPtr selections = ObjectOfMember(*RequiredGlobal(u"Document"), u"FrameSelections");
    RequireMember(static_cast<bool>(selections));
    CMacroValue first;
    // Only the first selected frame is changed, however many are selected.
    CallDefaultMember(*selections, first, CMacroArgSpec().SetLong(1));
    const DispatchPtr element = ObjectOf(first);
    // With nothing selected there is nothing to change or record, and ApplyPictureChange still
    // answers 0.
    if (!element) return;
    const DispatchPtr picture = ObjectOfMember(*element, u"Object");
    RequireMember(static_cast<bool>(picture));
    CMacroValue stretch;
    // "Stretch" is set to true in every case; the dialog's own choice goes to "Mstretch".
    stretch.SetBool(1);
    Put(*picture, u"Picture", *settings.file);
    Put(*picture, u"Mstretch", *settings.stretched);
    Put(*picture, u"Clipfile", *settings.clipFile);
    Put(*picture, u"Transparent", *settings.transparent);
    Put(*picture, u"Stretch", stretch);
    Put(*picture, u"Style", *settings.style);
    RefreshItem(*element);
    if (IsRecording()) {
        CMacroValue statement;
        StartPictureStatement(statement, settings);
        RecordStatement(kPictureChangedStatement, statement);
    }
}

// Kind codes 1 and 3 are recorded exchanged.
int32_t RecordedKind(int32_t kind) { return kind == 1 ? 3 : kind == 3 ? 1 : kind; }

void ApplyPictureMake(PictureValues& v) {
    const PictureSettings settings{&v[1], &v[6], &v[7], &v[8], &v[11]};
    const int32_t kind = v[2].ToLong();
    // The third value counts only for kind 2: kind 2 with 2 gives 1, while kind 1 with 2 gives 0.
    const int32_t flag = kind == 2 && v[3].ToLong() == 2 ? 1 : 0;
    const DispatchPtr objects = ObjectOfMember(*RequiredGlobal(u"Document"), u"OLEObjects");
    RequireMember(static_cast<bool>(objects));
    CMacroValue added;
    RequireMember(CallMethodByName(*objects, u"Add", &added, CMacroArgSpec().SetWide(u""),
                                   CMacroArgSpec().SetWide(u"VL.PictureCtrl.1"), CMacroArgSpec().SetBool(0),
                                   CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(u"")));
    const DispatchPtr item = ObjectOf(added);
    // A failed add is shown to the user from the window's last error; the procedure still answers
    // 0.
    if (!item) {
        ShowErrorByCode(ReadLongMember(*RequiredGlobal(u"Window"), u"LastError"), 1);
        return;
    }
    // A frame whose object is no picture control (the server is not installed) does not stay.
    const DispatchPtr picture = ObjectOfMember(*item, u"Object");
    CMacroValue probe;
    // Reading "Style" only tests that the object answers as a picture control; the value read is
    // not used.
    if (!picture || !GetPropertyByName(*picture, u"Style", probe)) {
        // The frame is deleted first because RequireMember(false) is the way out of this method;
        // the lines below need a valid `picture`.
        CallPlainMethod(*item, u"Delete");
        RequireMember(false);
    }
    CMacroValue stretch;
    stretch.SetBool(1);
    Put(*picture, u"Picture", *settings.file);
    Put(*picture, u"Clipfile", *settings.clipFile);
    Put(*picture, u"Transparent", *settings.transparent);
    Put(*picture, u"Stretch", stretch);
    Put(*picture, u"Mstretch", *settings.stretched);
    Put(*picture, u"Style", *settings.style);
    RefreshItem(*item);
    // Called only for a newly made picture, once its properties are set and it has been refreshed.
    CallPlainMethod(*item, u"DoVerb");
    if (IsRecording()) {
        CMacroValue statement;
        StartPictureStatement(statement, settings);
        SetStatementLong(statement, 5, RecordedKind(kind));
        SetStatementLong(statement, 6, flag);
        const int32_t unit = v[9].ToLong();
        // The tenth value is scaled by its unit: 25 is recorded as 2.5 for unit 1 and as 0.025 for
        // any other.
        statement.GetArray()->Slot(kelto::MacroArray::Key{7}).SetDouble(v[10].ToDouble() * (unit == 1 ? 0.1 : 0.001));
        SetStatementLong(statement, 8, unit);
        RecordStatement(kPictureMadeStatement, statement);
    }
}

}  // namespace

int32_t ApplyPictureChange(const CMacroValue& dialogData) {
    PictureValues v(dialogData);
    // The change dialog keeps its five settings in items 1 to 5, in the order of the struct's
    // fields.
    ChangeSelectedPicture({&v[1], &v[2], &v[3], &v[4], &v[5]});
    return 0;
}

void ExecutePictureMakeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    PictureValues v(Dereferenced(*args.GetItem(0)));
    ApplyPictureMake(v);
    result.SetLong(0);
}

}  // namespace klib
