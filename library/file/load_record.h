#pragma once
// The description of one load: a path, or a load record, a 1-based array of the document
// control's Load parameters (1 FullName, a path or an opened document-information object;
// 2 PassWord, asked for when absent; 3 LoadFileType, a load-type name or a type code; 4 Form;
// 5 Fast; 6 Forced; 7 LoadMode; 8 kept for the recent-file list; 9 TextCodeSet; 10 not read).

#include <cstdint>
#include <optional>
#include <string>

#include "common/macro_value.h"

namespace klib {

struct LoadRequest {
    // Element 1 when it is an object, else empty.
    kelto::CMacroValue fileObject;
    std::u16string path;
    // Absent: the password is asked for.
    std::optional<std::u16string> password;
    // Element 3 when it is a text, else its number.
    std::optional<std::u16string> loadTypeName;
    int32_t loadTypeCode = 0;
    int32_t form = 0;
    int32_t fast = 1;
    int32_t forced = 0;
    int32_t loadMode = 0;
    std::u16string textCodeSet;
    // The argument was a load record (not a plain path).
    bool fromRecord = false;

    LoadRequest() = default;
    LoadRequest(const LoadRequest&) = delete;
    LoadRequest& operator=(const LoadRequest&) = delete;

    bool HasFileObject() const;
};

// Reads a path or a load record (a reference followed). A plain path stands for
// {path, no password, 0, Form 0, Fast 1, Forced 0, LoadMode 0, -, empty TextCodeSet}.
void ReadLoadRequest(const kelto::CMacroValue& value, LoadRequest& request);

// The copy of a load record that the recent-file list keeps: element 2 the empty text, element
// 10 left out, element 1 replaced by `fullName` when it was an object.
void RecentCopyOfRecord(const kelto::CMacroValue& record, const std::u16string& fullName, kelto::CMacroValue& copy);
// The recent-file entry of a plain path: {path, "", LoadFileType, Form, Fast, Forced, LoadMode,
// false, TextCodeSet} with the values the load used.
void RecentCopyOfPath(const LoadRequest& request, kelto::CMacroValue& copy);

// The inputs of the load mode decision.
struct LoadModeInputs {
    int32_t loadMode = 0;        // the request's LoadMode
    int32_t modeArgument = -1;   // -1 lets the decision choose
    bool editTool = false;       // started as another application's editing tool
    bool messageOutput = false;  // the caller takes the messages
    bool fromNetwork = false;
    bool hasFileObject = false;
    bool newerOrBackup = false;  // the file is a backup or from a later version
};

struct LoadModeDecision {
    int32_t mode = 0;
    // Show the guidance that the file is loaded in mode 3 (a backup or a later version).
    bool backupGuidance = false;
};

LoadModeDecision DecideLoadMode(const LoadModeInputs& in);

}  // namespace klib
