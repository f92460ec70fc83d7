#pragma once
// The album: the host's "KELTO.Album.1" object of stored document pieces (leaves, each with a
// Name and a Content), loaded from the album file named under "\General\File" "Album" and held
// only between its first use and its release: a content request, DELETEALBUMLEAVES or a change
// of the album file lets it go, so that the next use reads the file again. Beside it two slots
// of one content object each: the one the album dialog selected and the one the host keeps here.

#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The names of the album's leaves, in its order.
std::vector<std::u16string> AlbumLeafNames(kelto::CDispatchPart& album);
// The name "アルバム" + n (full-width digits) for the least n from 1 that no name of `taken` is.
std::u16string FreeAlbumLeafName(const std::vector<std::u16string>& taken);

// The held album object, made and loaded from the album file when none is held.
plat::ComPtr<kelto::CDispatchPart> AlbumObject();
// Loads the album file `file` into an album object (made without reading the old file) and lets
// it go again.
void ReloadAlbumFile(std::u16string_view file);
// The content the album dialog selected; null when none.
plat::ComPtr<plat::IUnknown> SelectedAlbumContent();

// GETALBUMLEAVES() -> the album object; DELETEALBUMLEAVES(): lets it go.
void GetAlbumLeavesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DeleteAlbumLeavesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETALBUMCONTENT() -> the kept content (empty when none); SETALBUMCONTENT(object).
void GetAlbumContentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetAlbumContentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETSELECTEDCONTENT(object): the content the next album insert puts in.
void SetSelectedContentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ONREQUESTALBUMCONTENT(name, content by reference): the Content of the first leaf of that name
// into the argument, left empty when no leaf has it; the album object is let go in every case.
void OnRequestAlbumContentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETALBUMFILENAME(file): the album reads the new file first, then the name is stored.
void SetAlbumFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The library object's end: the album object and the kept content; the selected content.
void ReleaseAlbumObjects();
void ReleaseSelectedContent();

}  // namespace klib
