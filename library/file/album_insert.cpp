/*
 * Runs the command that inserts the selected album content at points the user picks.
 * InsertAlbumLeafProcedure asks for a point, calls InsertSelectedAlbumContent, and uses both the
 * point and the insert's answer to decide whether to ask for another. Each insert runs inside an
 * undo group and shows wait guidance, both ended by destructors so that an exception cannot leave
 * them open. While a recording runs, a successful insert is also recorded, by the name of the leaf
 * chosen in the dialog.
 */
#include "library/file/album_insert.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/album_leaves.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/dialog_data.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kAlbumLeafStatement = 0x4ea;
constexpr char16_t kAlbumDialog[] = u"Album1";

// Point answers: no point (the command ends), a point, a point after which the user goes on.
constexpr int32_t kNoPoint = 0;
constexpr int32_t kPoint = 1;
constexpr int32_t kPointGoOn = 2;

int32_t LongProcedure(const char16_t* name) {
    CMacroValue answer;
    CallProcedure(name, &answer);
    return kelto::Dereferenced(answer).ToLong();
}

int32_t AskNextPoint() {
    CMacroValue answer;
    CallProcedure(u"XVLTLPOINTQQ", &answer, CMacroArgSpec().SetWide(u""), CMacroArgSpec().SetLong(1));
    return kelto::Dereferenced(answer).ToLong();
}

// The document's inserts between the two calls are one undo step, on every way out.
class UndoGroup {
public:
    // If the opening call throws, the object was never constructed, so its destructor sends no
    // closing call.
    explicit UndoGroup(kelto::CDispatchPart& document) : document_(document) { Group(1); }
    ~UndoGroup() {
        // An exception leaving a destructor would end the process, so a failed close is swallowed
        // and the macro error reset.
        try {
            Group(0);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    void Group(int32_t on) {
        RequireMember(CallMethodByName(document_, u"GroupUndoStorage", nullptr, CMacroArgSpec().SetBool(on)));
    }
    // Not owned: the document must outlive the group, which is why the caller declares its pointer
    // first.
    kelto::CDispatchPart& document_;
};

// The wait guidance of kind 1 hidden on every way out.
class WaitGuidance {
public:
    WaitGuidance() { CallProcedure(u"DISPLAYWAITGUIDANCE", nullptr, CMacroArgSpec().SetLong(1)); }
    ~WaitGuidance() { Hide(); }
    WaitGuidance(const WaitGuidance&) = delete;
    WaitGuidance& operator=(const WaitGuidance&) = delete;
    void Hide() {
        if (!shown_) return;
        // Cleared before the call, so that a failed hide is not tried again by the destructor.
        shown_ = false;
        try {
            CallProcedure(u"HIDEWAITGUIDANCE", nullptr);
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }

private:
    bool shown_ = true;
};

// The 1-based index of the leaf the album dialog chose last: element 1 of the run's values.
int32_t ChosenLeafIndex() {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), kAlbumDialog);
    CMacroValue data;
    // The data starts as a copy of the request, an array with the dialog's name in element 1.
    // After loading, element 3 holds the run's values; if it or its first element is missing, the
    // index is 0.
    data.Copy(request);
    LoadDialogData(request, data, DialogKeys::kProfile);
    const CMacroValue* runValues = ArrayElement(data, 3);
    const CMacroValue* index = runValues ? ArrayElement(*runValues, 1) : nullptr;
    return index ? kelto::Dereferenced(*index).ToLong() : 0;
}

// The dialog data gives only an index, so the leaf is looked up in the album to record its name.
// AlbumObject loads the album if none is held and leaves it held afterwards.
void RecordInsertedLeaf() {
    const plat::ComPtr<kelto::CDispatchPart> album = AlbumObject();
    CMacroValue leaf;
    RequireMember(CallMethodByName(*album, u"Item", &leaf, CMacroArgSpec().SetLong(ChosenLeafIndex())));
    const plat::ComPtr<kelto::CDispatchPart> chosen = ObjectOf(leaf);
    RequireMember(static_cast<bool>(chosen));
    CMacroValue arguments;
    arguments.MakeArray();
    SetTextValue(arguments.GetArray()->Slot(kelto::MacroArray::Key{1}), ReadTextMember(*chosen, u"Name"));
    RecordStatement(kAlbumLeafStatement, arguments);
}

}  // namespace

int32_t InsertSelectedAlbumContent() {
    const plat::ComPtr<kelto::CDispatchPart> document = RequiredGlobal(u"Document");
    // The group stays open until the function returns, so showing an error and recording both
    // happen before it closes.
    const UndoGroup group(*document);
    int32_t error = 0;
    {
        WaitGuidance wait;
        const plat::ComPtr<plat::IUnknown> content = SelectedAlbumContent();
        CMacroValue answer;
        RequireMember(CallMethodByName(*RequiredGlobal(u"Edit"), u"InsertAlbumLeaf", &answer,
                                       CMacroArgSpec().SetObject(content.Get())));
        error = kelto::Dereferenced(answer).ToLong();
        // Hidden here on the normal path, before any error is shown; the destructor then does
        // nothing, and acts only when a call above threw.
        wait.Hide();
    }
    // The result is the user's answer to the error, not the error code, and a failed insert is not
    // recorded.
    if (error != 0) return ShowErrorByCode(error, 1);
    if (IsRecording()) RecordInsertedLeaf();
    return 0;
}

void InsertAlbumLeafProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const int32_t pointType = LongProcedure(u"GETEXECUTEPOINTTYPE");
    int32_t point = LongProcedure(u"XVLTLPOINTQQ");
    if (point != kPoint && point != kPointGoOn) return;
    for (;;) {
        const int32_t inserted = InsertSelectedAlbumContent();
        // With point type 1 and point answer 2 the loop goes on even after a successful insert. In
        // other cases only an insert answered 2 goes on: type 0, point 2 and result 0 end the
        // command, while result 2 asks again.
        if (!(pointType == 1 && point == kPointGoOn) && inserted != kPointGoOn) return;
        do {
            point = AskNextPoint();
            // Zero and negative answers end the command; other values than 1 and 2, such as 3,
            // repeat the question.
            if (point <= kNoPoint) return;
        } while (point != kPoint && point != kPointGoOn);
    }
}

}  // namespace klib
