#pragma once
// The host's registry object ("Registry"): whole keys of the registry as associative arrays.
// A key path that begins with "\" lies under the maker's key of the current user
// ("SOFTWARE\VizaRidire"); one that begins with a root name ("HKEY_LOCAL_MACHINE\...") under
// that root. A key reads as { path: { value name: value } }: a number value as a long, a string
// as a string, bytes as an array of longs at 0, 1, ...; a key that does not exist reads as one
// without values. Integer keys are written as their decimal names and read back as integers.

#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

// The maker's key of the current user, under which a path beginning with "\" lies.
inline constexpr std::u16string_view kMakerRegistryKey = u"SOFTWARE\\VizaRidire";

// The levels of subkeys below a key that VLRegGetAArrayEx and VLRegSetAArrayEx reach.
inline constexpr int kNestedKeyDepth = 8;

class CRegistryObject : public kelto::CAutomationObject<CRegistryObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // VLRegGetAArrayBin(path), also VLRegGetAArray: the key as { path: { name: value } }.
    void GetKeyArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegSetAArrayBin(path, { path: { name: value } }), also VLRegSetAArray: the key, made
    // when missing, holds
    // exactly those values; the others are removed. Values are longs (or booleans, bytes and
    // shorts), strings and arrays: of longs 0-255 at 0, 1, ... as bytes, other arrays of such
    // values as one binary value that reads back as the array (registry_array_blob.h); any other
    // value, or an array without the path, raises the type-mismatch error before anything
    // changes.
    void SetKeyArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegGetKeyNum(path): the number of the key's subkeys (0 for a key that does not exist).
    void GetSubkeyCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegGetString(path, name): the string value of that name ("" names the key's unnamed
    // value); a number value as its decimal text. A missing key or value raises the registry's
    // file-not-found error, any other kind of value the type-mismatch error.
    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegGetLong(path, name): the number value of that name; any other kind is a type mismatch.
    void GetLong(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegGetSubkey(path): { path: { 1: name, 2: name ... } }, the subkeys in name order.
    void GetSubkeyNames(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegDelKey(path): the key and everything below it are deleted; a key that does not exist
    // is left so.
    void DeleteKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegGetAArrayEx(path): the key with its subkeys, { path: { name: value, "\subkey": { ... } } },
    // each subkey as an element keyed by a backslash and its name holding its own values and
    // subkeys (down to kNestedKeyDepth levels below the key; deeper ones are not read).
    void GetNestedKeyArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegSetAArrayEx(path, { path: { ... } }): the same shape written back: the key and each
    // subkey given hold exactly their values; subkeys not given are left as they are. An element
    // keyed "\name" holding an array is a subkey (a name that is empty or holds a backslash, or a
    // level deeper than kNestedKeyDepth, raises the type-mismatch error); every value is
    // converted as by VLRegSetAArray before anything changes.
    void SetNestedKeyArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLRegSetString(path, name, text): the value of that name becomes the text; the key is made
    // when missing.
    void SetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // VLGetCommonWorkDirectory(): the folder where converted files are written, the process's
    // private temporary folder, as a Windows-style path ending in "\" where a drive maps it,
    // else as a local path ending in "/"; empty when it cannot be had.
    void GetCommonWorkDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
