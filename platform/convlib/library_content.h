#pragma once
// What the library itself keeps in a document's root, beside the document's own streams: the
// class information, the items kept with the document and its password setting.

#include "platform/convlib/class_information.h"
#include "platform/convlib/document_item_stream.h"
#include "platform/convlib/password_verifier.h"

namespace plat {

struct LibraryContent {
    ClassInformation info;  // an empty class name: none
    DocumentItems items;
    PasswordVerifier verifier;
};

// Reads the library's content of a storage (parts it lacks stay empty); the first bad part's
// result (STG_E_DOCFILECORRUPT for bad data), and then out is untouched.
[[nodiscard]] HRESULT ReadLibraryContent(IStorage* storage, LibraryContent& out);
// Writes (replacing) the library's content of a storage.
[[nodiscard]] HRESULT WriteLibraryContent(IStorage* storage, const LibraryContent& content);

}  // namespace plat
