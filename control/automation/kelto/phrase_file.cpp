/*
 * Converts a phrase file into an album file in two stages: the phrases are first loaded into a
 * record buffer in memory, then written to a compound file together with a picture for each
 * passage. The result is a single code that tells which stage failed. Since loading comes first, a
 * bad phrase file is reported before the album path is touched.
 */
#include "control/automation/kelto/phrase_file.h"

#include <memory>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/automation/exchange/first_page_picture.h"
#include "control/automation/kelto/album_results.h"
#include "control/automation/kelto/album_writer.h"
#include "control/automation/kelto/phrase_file_load.h"
#include "control/core/shell/document_exchange.h"
#include "control/core/shell/vireon_control.h"
#include "control/records/record_fields.h"
#include "platform/base/global_block.h"
#include "platform/com/class_registry.h"
#include "platform/storage/compound_file.h"
#include "platform/util/growable_buffer.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// The snapshot mode an album's pictures are drawn in.
constexpr int32_t kAlbumSnapshotMode = 1;
// Transacted mode holds the writes back until the root's Commit, and exclusive sharing keeps
// others out of the file meanwhile.
constexpr uint32_t kAlbumFileMode =
    plat::STGM_CREATE | plat::STGM_TRANSACTED | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

// Returns a string of its own because the macro string whose view it copies ends with this
// function.
std::u16string TextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroString text;
    args.GetItem(index)->ToString(text);
    return std::u16string(text.View());
}

plat::CLSID AlbumClassId() {
    plat::CLSID clsid = plat::GUID_NULL;
    // The id is set back to null on failure, so nothing a failed lookup may have left in it
    // reaches the album.
    if (plat::Failed(plat::TheClassRegistry().ClsidFromProgId(kAlbumProgId, clsid))) clsid = plat::GUID_NULL;
    return clsid;
}

// The first page of a passage drawn by the control's exchange; a block that does not read as a
// picture is dropped.
AlbumSnapshotter PassageSnapshots(CVireonControl& control) {
    // The returned function keeps a reference to the control, so it must not be used after the
    // control is gone. An empty vector stands for no picture.
    return [&control](plat::IStorage& passage) {
        plat::GlobalBlock picture;
        IDocumentExchange* exchange = control.GetDocumentExchange();
        if (exchange == nullptr || exchange->RenderStorageSnapshot(&passage, picture, kAlbumSnapshotMode) != 1) {
            return std::vector<uint8_t>();
        }
        // Copied out because the block is released when this function returns.
        std::vector<uint8_t> bytes = picture.Bytes();
        if (!ReadPagePicture(bytes)) bytes.clear();
        return bytes;
    };
}

}  // namespace

void CPhraseFile::ConvertToAlbumFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string phraseFileName = TextArgument(args, 0);
    const std::u16string albumFileName = TextArgument(args, 1);
    if (phraseFileName.empty() || albumFileName.empty()) {
        result.SetLong(album_result::kNoFileName);
        return;
    }
    const plat::CLSID albumClass = AlbumClassId();
    // Declared before the record that attaches to it, so the buffer is destroyed after that
    // record.
    const std::unique_ptr<plat::GrowableBuffer> buffer = plat::GrowableBuffer::Create();
    CRecordFields phrases;
    if (buffer == nullptr || phrases.Attach(buffer.get(), false) == 0) {
        result.SetLong(album_result::kNoPhraseRecord);
        return;
    }
    int16_t entryCount = 0;
    const int32_t loaded = LoadPhraseFile(plat::Utf16ToUtf8(phraseFileName), phrases, entryCount);
    // The loader's codes are already those of this call, so they are passed on unchanged.
    if (loaded != album_result::kOk) {
        result.SetLong(loaded);
        return;
    }
    plat::ComPtr<plat::IStorage> root;
    // Each step runs only if the one before succeeded, and Commit comes last. If WriteAlbum fails,
    // for instance, Commit is not reached and the answer is kAlbumNotWritten.
    const bool written = plat::Succeeded(plat::CreateCompoundFile(plat::Utf16ToUtf8(albumFileName), kAlbumFileMode,
                                                                  root.Out())) &&
                         plat::Succeeded(root->SetClass(albumClass)) &&
                         WriteAlbum(*root, phrases, entryCount, PassageSnapshots(control_)) &&
                         plat::Succeeded(root->Commit(0));
    result.SetLong(written ? album_result::kOk : album_result::kAlbumNotWritten);
}

}  // namespace vlk
