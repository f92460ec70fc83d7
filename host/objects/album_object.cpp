/*
 * Keeps an album of named document pieces in memory and moves it between a file, the clipboard or
 * a data object, and scripts. Load and SaveAs go through ReadAlbumFileBytes and AlbumFileBytes,
 * which must agree field by field on the file layout. Add pulls a storage out of a data object and
 * keeps it as plain bytes; a leaf object turns those bytes back into a data object when its
 * content is asked for. The leaf's kind links the two directions, since it selects the clipboard
 * format through ContentFormat. Failures reach the script as one and the same macro error.
 */
#include "host/objects/album_object.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/project_object.h"
#include "platform/com/clipboard_formats.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"

namespace khost {
namespace {

// Both marks are exactly four bytes with no terminating null, so they are copied and compared by
// length, not as strings.
constexpr char kAlbumMagic[4] = {'K', 'A', 'L', 'B'};
constexpr char kAlbumWithKindsMagic[4] = {'K', 'A', 'L', '2'};
constexpr char16_t kDocumentObjectFormat[] = u"Kelto文書オブジェクト";
constexpr char16_t kFrameObjectFormat[] = u"Kelto枠オブジェクト";

// One counter for the whole process, shared by all album objects; it is returned by reference so
// that Load can raise it and GetLoadCount read it.
int32_t& LoadCounter() {
    static int32_t count = 0;
    return count;
}

[[noreturn]] void RaiseAlbumError() { kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall); }

// Registering a format name again yields the same number, so Add and ContentObject can each call
// this and still mean the same format.
uint32_t ContentFormat(AlbumContentKind kind) {
    return plat::RegisterClipboardFormat(kind == AlbumContentKind::kFrames ? kFrameObjectFormat : kDocumentObjectFormat);
}

void PutCount(std::vector<uint8_t>& out, size_t count) {
    uint8_t bytes[4];
    plat::StoreLittle(bytes, static_cast<uint32_t>(count));
    out.insert(out.end(), bytes, bytes + 4);
}

// Reads the album file's fields in order, never past its end.
class AlbumReader {
public:
    // Keeps only a reference, so the byte vector must outlive the reader and the pointers Bytes
    // hands out. A read that does not fit returns false and leaves the position where it was.
    explicit AlbumReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Count(uint32_t& value) {
        if (Left() < 4) return false;
        value = plat::LoadLittle<uint32_t>(bytes_.data() + at_);
        at_ += 4;
        return true;
    }
    bool Bytes(size_t size, const uint8_t*& start) {
        if (Left() < size) return false;
        start = bytes_.data() + at_;
        at_ += size;
        return true;
    }
    size_t Left() const { return bytes_.size() - at_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

// A leaf's content as its data object, offering its document or frame object as a storage.
plat::ComPtr<plat::IUnknown> ContentObject(const AlbumLeaf& leaf) {
    auto source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    plat::StgMedium medium;
    if (plat::MediumFromBytes(leaf.content, plat::TYMED_ISTORAGE, &medium) != plat::S_OK) RaiseAlbumError();
    source->CacheData(ContentFormat(leaf.kind), &medium);
    // The local pointer gives up its reference on return, so the caller gets a pointer with a
    // reference of its own.
    return plat::ComPtr<plat::IUnknown>(source.Get());
}

}  // namespace

std::vector<uint8_t> AlbumFileBytes(const std::vector<AlbumLeaf>& leaves) {
    // An album of document objects alone keeps the first form, which older readers know.
    const bool withKinds = std::any_of(leaves.begin(), leaves.end(),
                                       [](const AlbumLeaf& leaf) { return leaf.kind != AlbumContentKind::kDocument; });
    // One frame leaf switches the whole file to the second form, and then document leaves carry a
    // kind as well. A single document leaf with a two-unit name and 3 bytes of content takes 4 + 4
    // + 4 + 4 + 4 + 3 = 23 bytes; a frame leaf of the same size takes 27.
    const char* magic = withKinds ? kAlbumWithKindsMagic : kAlbumMagic;
    std::vector<uint8_t> out(magic, magic + 4);
    PutCount(out, leaves.size());
    for (const AlbumLeaf& leaf : leaves) {
        PutCount(out, leaf.name.size());
        for (const char16_t unit : leaf.name) {
            // Low byte first, whatever the machine's byte order: the unit 0x3042 is stored as 42
            // 30.
            out.push_back(static_cast<uint8_t>(unit & 0xFF));
            out.push_back(static_cast<uint8_t>(unit >> 8));
        }
        if (withKinds) PutCount(out, static_cast<uint32_t>(leaf.kind));
        PutCount(out, leaf.content.size());
        out.insert(out.end(), leaf.content.begin(), leaf.content.end());
    }
    return out;
}

bool ReadAlbumFileBytes(const std::vector<uint8_t>& bytes, std::vector<AlbumLeaf>& leaves) {
    // Cleared first and filled only at the very end, so every failing return in between leaves the
    // caller with no leaves.
    leaves.clear();
    AlbumReader reader(bytes);
    const uint8_t* magic = nullptr;
    uint32_t count = 0;
    if (!reader.Bytes(4, magic) || !reader.Count(count)) return false;
    const bool withKinds = std::equal(magic, magic + 4, kAlbumWithKindsMagic);
    if (!withKinds && !std::equal(magic, magic + 4, kAlbumMagic)) return false;
    // Each leaf takes at least its counts: a count the file cannot back is refused up front.
    if (count > reader.Left() / (withKinds ? 12 : 8)) return false;
    std::vector<AlbumLeaf> read(count);
    for (AlbumLeaf& leaf : read) {
        uint32_t units = 0;
        const uint8_t* name = nullptr;
        // Comparing with half of what is left keeps the doubling from overflowing: with 10 bytes
        // left, 5 units pass and 6 are refused.
        if (!reader.Count(units) || units > reader.Left() / 2 || !reader.Bytes(size_t{units} * 2, name)) return false;
        leaf.name.resize(units);
        for (uint32_t i = 0; i < units; ++i) leaf.name[i] = static_cast<char16_t>(name[2 * i] | (name[2 * i + 1] << 8));
        uint32_t kind = 0;
        // A file of the first form has no kind field, so kind stays 0, which is kDocument.
        // Checking the range here keeps the cast below to a declared value.
        if (withKinds && (!reader.Count(kind) || kind > static_cast<uint32_t>(AlbumContentKind::kFrames))) return false;
        leaf.kind = static_cast<AlbumContentKind>(kind);
        uint32_t size = 0;
        const uint8_t* content = nullptr;
        if (!reader.Count(size) || !reader.Bytes(size, content)) return false;
        leaf.content.assign(content, content + size);
    }
    // Bytes left over after the last leaf make the whole file invalid.
    if (reader.Left() != 0) return false;
    leaves = std::move(read);
    return true;
}

void CAlbumObject::Load(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Counted before anything can fail, so a Load that raises an error is included.
    ++LoadCounter();
    leaves_.clear();
    fileName_ = ArgumentText(args, 0);
    const std::optional<std::string> local = LocalProjectFile(fileName_);
    if (!local) RaiseAlbumError();
    std::vector<uint8_t> bytes;
    const int error = plat::ReadWholeFile(*local, kMaxAlbumBytes, false, bytes);
    // The file name is kept although the file does not exist yet, so the new album already answers
    // GetFileName with it.
    if (error == ENOENT) return;
    if (error != 0 || !ReadAlbumFileBytes(bytes, leaves_)) RaiseAlbumError();
}

void CAlbumObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(leaves_.size()));
}

void CAlbumObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Positions start at 1: with 3 leaves, 1 to 3 are accepted and 3 becomes index 2. The sign is
    // tested first because a negative number cast to size_t would turn into a huge one.
    if (position < 1 || static_cast<size_t>(position) > leaves_.size()) RaiseAlbumError();
    const plat::ComPtr<kelto::CDispatchPart> leaf =
        kelto::AdoptDispatch(new CAlbumLeafObject(leaves_[static_cast<size_t>(position - 1)]));
    result.SetObject(leaf.Get(), kelto::macro_ref::kAddRef);
}

void CAlbumObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    plat::COleDataObject source;
    // A second argument takes the place of the clipboard entirely: if it is not an object, or
    // offers no IDataObject, the call fails instead of falling back to the clipboard.
    if (args.GetCount() >= 2) {
        const kelto::CMacroValue& content = kelto::Dereferenced(*args.GetItem(1));
        const uint32_t type = content.GetType();
        if (type != kelto::macro_type::kObject && type != kelto::macro_type::kUnknown) RaiseAlbumError();
        const plat::ComPtr<plat::IDataObject> data =
            plat::QueryInterfaceOrNull<plat::IDataObject>(content.GetObject(), plat::IID_IDataObject);
        if (!data) RaiseAlbumError();
        source.Attach(data.Get());
    } else if (!source.AttachClipboard()) {
        RaiseAlbumError();
    }
    // The document object, else the frame object (a frame selection's content).
    AlbumLeaf leaf{ArgumentText(args, 0), {}};
    plat::StgMedium medium;
    bool got = false;
    // The order decides when a source offers both: the document object wins, and frames are asked
    // for only when it cannot be had.
    for (const AlbumContentKind kind : {AlbumContentKind::kDocument, AlbumContentKind::kFrames}) {
        const uint32_t format = ContentFormat(kind);
        const plat::FormatEtc asked{format, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
        if (source.GetData(format, &medium, &asked)) {
            leaf.kind = kind;
            got = true;
            break;
        }
    }
    if (!got) RaiseAlbumError();
    const plat::HRESULT read = plat::MediumToBytes(medium, &leaf.content);
    // Released before the result is checked, because RaiseAlbumError does not return and the
    // medium would otherwise be left unreleased on failure.
    plat::ReleaseStgMedium(&medium);
    if (read != plat::S_OK) RaiseAlbumError();
    // The last step, so an Add that fails earlier leaves the album as it was.
    leaves_.push_back(std::move(leaf));
}

void CAlbumObject::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::vector<uint8_t> bytes = AlbumFileBytes(leaves_);
    const std::u16string file = ArgumentText(args, 0);
    const std::optional<std::string> local = LocalProjectFile(file);
    if (!local || plat::ReplaceFileAtomically(*local, bytes, plat::NewFileAccess::Shared) != 0) RaiseAlbumError();
    // Taken over only once the file has been written; after a failed save the album still reports
    // its former name.
    fileName_ = file;
}

void CAlbumObject::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

void CAlbumObject::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, fileName_); }

void CAlbumObject::GetLoadCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(LoadCounter()); }

void CAlbumLeafObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, leaf_.name); }

void CAlbumLeafObject::GetContent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Each call builds a new data object from the stored bytes. The temporary pointer lets go at
    // the end of the statement, so the result is told to add its own reference.
    result.SetObject(ContentObject(leaf_).Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
