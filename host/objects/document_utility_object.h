#pragma once
// The document utility object ("VL.DocumentUtility.1"): path questions of the file commands.
// `CheckPathType` answers 3 for a path whose folder does not exist (nothing there can be
// opened), 2 for a folder, 1 for anything else. `GetShortPath` gives the path itself: this file
// system has no short names. The code-name list "KeltoV8.0Load" names the code sets a text file
// can be loaded in, the default first; its display names are the code sets' own names. The
// style list "KeltoV8.0Save" names the formats the document control writes (native, its
// template, version 7, text, Unicode text, RTF, HTML) with their type names and extensions.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// {"DRIVE", "DIRECTORY", "FILE"} of a path: a drive letter with its colon when the path begins
// with one, the folders up to and with the last separator ("/" or a backslash), the rest.
void SplitPathParts(const std::u16string& path, kelto::CMacroValue& result);

class CDocumentUtilityObject : public kelto::CAutomationObject<CDocumentUtilityObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void CheckPathType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (a, b): true when both name the same file: separators "/" and backslash alike, ASCII
    // letters in any case, "." and ".." parts resolved.
    void IsSamePath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetShortPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (list name, kind): the display names of the list under the indexes 0, 1, ...; an empty
    // value for a list it does not know.
    void GetCodeNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (display name, kind, list name): the code set's name; empty for a name the list lacks.
    void LookUpCodeNameByName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (list name, kind): the save list's display names under the indexes 0, 1, ...; an empty
    // value for another list.
    void GetStyleNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (display name, kind, list name): the type name; empty for a name the list lacks.
    void LookUpNameConvert(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (type name, kind, list name): {"RECOMMENDSUFFIX": extension}; empty for an unknown type.
    void GetDefaultSuffix(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (path): {"DRIVE", "DIRECTORY", "FILE"}: a drive letter with its colon when the path begins
    // with one, the folders up to and with the last separator ("/" or a backslash), the rest.
    void SplitPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (path): a file the user used; this host keeps no list of recent documents of its own.
    void RecentFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The dial-up connections open: none on this platform (an empty value, not a list).
    void GetDialupConnectList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (path): its components from 1 on, each with the separator that ends it ("/", "docs/",
    // "a.qkd"; "C:\", "docs\", ...).
    void GetPathArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (path): for a path that begins with a drive letter and a colon, the kind the drive table
    // gives that drive (platform/win's logical_drives.h; 0 for a drive that does not exist);
    // else 1 (removable) under the folders where this system mounts removable media
    // ("/media/", "/run/media/") and 3 (a fixed disk) for any other path.
    void DriveType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (text): whether it holds a path separator ("/" or a backslash).
    void CheckExistSeparator(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (text, base folder): the path the text names, separators made "/" and "." and ".." parts
    // resolved. An absolute text (from "/" or a drive letter) is taken as it stands; a relative
    // one is joined to the base folder and must stay inside it: a text that climbs out of the
    // base, or holds a NUL, gives "". An empty text gives the base folder with its separator.
    void GetTargetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (parts): "DRIVE" + "DIRECTORY" + "FILE" of an array as SplitPath gives; a non-empty "EXT"
    // (with or without its dot) replaces the file's extension. "" for a value that is no array.
    void AssemblePath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (path): whether every character may stand in a path: not empty, at most 259 units, no
    // control character, none of * ? " < > |, and a colon only after a drive letter.
    void CheckPathCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
