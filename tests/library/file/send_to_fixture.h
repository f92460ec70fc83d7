#pragma once
// Stand-ins for a send-to and the picture commands: a shortcut object whose Send To folder is a
// test's folder and whose GETPATH answers a target chosen per shortcut file name; the host's
// macro engine that makes it and serves as the document utility; the host's "StartProgram" and
// the macro recorder, which record their calls; and a document whose picture frames log every
// member set on them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CSendToShortcut : public kelto::CAutomationObject<CSendToShortcut> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSendToDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string folder;
    std::map<std::u16string, std::u16string> targets;  // by the shortcut's file name; others: none
    int32_t errorCode = 0;
};

class CSendToEngine : public kelto::CAutomationObject<CSendToEngine> {
public:
    static const kelto::MemberTableDesc kMembers;

    void CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The path itself, as on a file system without short names.
    void GetShortPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    CSendToShortcut* shortcut = nullptr;
};

struct StartedProgram {
    std::u16string program;
    std::vector<std::u16string> arguments;
};
std::vector<StartedProgram>& StartedPrograms();
void SendToStartProgram(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The recorder: ISRECORDING answers `recording`; RECORDMACRO keeps each statement's number and
// its arguments 1 to 8 as texts.
struct RecordedPictureStatement {
    int32_t statement = 0;
    std::vector<std::u16string> arguments;
};
struct PictureRecorder {
    bool recording = false;
    std::vector<RecordedPictureStatement> recorded;
};
PictureRecorder& Recorder();
void SendToIsRecording(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SendToRecordMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The picture control of a frame: each member put is logged as "Name=value".
class CPictureControl : public kelto::CAutomationObject<CPictureControl> {
public:
    static const kelto::MemberTableDesc kMembers;

    void PutPicture(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutClipfile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTransparent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStretch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMstretch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::vector<std::u16string>* log = nullptr;
};

// An embedded item holding the control; its calls are logged by name.
class CPictureItem : public kelto::CAutomationObject<CPictureItem> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSourceUrl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UpdateFromServer(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DoVerb(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    CPictureControl* control = nullptr;
    std::vector<std::u16string>* log = nullptr;
};

// The document: its OLEObjects and FrameSelections are itself; Add and the first selection
// answer the item, or nothing without one.
class CPictureDocument : public kelto::CAutomationObject<CPictureDocument> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetSelf(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    CPictureItem* item = nullptr;
    std::u16string addedProgId;
};

class CSendToProcedures : public kelto::CAutomationObject<CSendToProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
