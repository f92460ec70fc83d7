#pragma once
// The phrase-file object (ISystemFile.PhraseFile, IPhraseFile): converts a phrase file of the
// older format into an album file, a compound file holding each phrase as a small document with
// a picture of its first page and a table of the phrases' names (album_writer.h has the
// layout). The system-file object makes it on the first read and keeps it; it works on its
// control while that lives.
//
// The album file is written whole or not at all: it reaches the disk in one step at the end
// (platform/storage/compound_file.h), so a conversion that fails leaves no part of an album, and
// a file of that name from before stays as it was.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

// The ProgID whose class the album file's root carries (the null class when it is not
// registered).
inline constexpr char16_t kAlbumProgId[] = u"KELTO.Album.1";

class CPhraseFile final : public kelto::CAutomationObject<CPhraseFile, CLiveControlDispatchPart<CPhraseFile>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from phrase_file.members

    explicit CPhraseFile(CVireonControl& control) : control_(control), live_(control) {}
    CPhraseFile(const CPhraseFile&) = delete;
    CPhraseFile& operator=(const CPhraseFile&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // ConvertToAlbumFile (PhraseFileName, AlbumFileName): 0 when the album was written, else a
    // code of album_results.h. The pictures are drawn by the control's exchange.
    void ConvertToAlbumFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

}  // namespace vlk
