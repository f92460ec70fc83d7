#pragma once
// The album component ("KELTO.Album.1") of the companion application, as far as this host needs
// it: an album of leaves, each a name and the content of a piece of document (the document
// object that a copy in the document control puts on the clipboard), kept in an album file.
// Load replaces the leaves by the file's (a file that does not exist is a new, empty album);
// Add takes the clipboard's (or the given data object's) document object as a new leaf, or, when
// it offers none, its frame object (frames kept from a frame selection), and SaveAs writes the
// file, as the album dialog would. A leaf's content is offered back in the format it came in. Every Load of every album object is counted (LoadCount), so that a script
// can see when the library reads the album again.
//
// The album file: "KALB", the leaf count, then for each leaf the name's length in UTF-16 units,
// the name (UTF-16LE), the content's length in bytes and the content (all counts 32-bit
// little-endian). An album holding frame leaves is written as "KAL2", each leaf's name followed
// by its kind (32-bit: 0 a document object, 1 frames). A file that does not hold exactly that, or holds more than kMaxAlbumBytes,
// raises the invalid-call error and leaves the album empty.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr size_t kMaxAlbumBytes = 64u << 20;

enum class AlbumContentKind : uint32_t { kDocument = 0, kFrames = 1 };

struct AlbumLeaf {
    std::u16string name;
    std::vector<uint8_t> content;  // the document or frame object's compound-file image
    AlbumContentKind kind = AlbumContentKind::kDocument;
};

// The album file's bytes, and the leaves they hold (false, and no leaves, for bytes that are
// not an album file).
std::vector<uint8_t> AlbumFileBytes(const std::vector<AlbumLeaf>& leaves);
[[nodiscard]] bool ReadAlbumFileBytes(const std::vector<uint8_t>& bytes, std::vector<AlbumLeaf>& leaves);

class CAlbumObject : public kelto::CAutomationObject<CAlbumObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(position from 1): a new leaf object; a position outside raises the invalid-call error.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name, content?): the document object of the content (a data object), or without one
    // the clipboard's, as a new last leaf; without a document object, the invalid-call error.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReadOnly: false, this album file is always written.
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLoadCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<AlbumLeaf> leaves_;
    std::u16string fileName_;
};

// One leaf: its Name and its Content, a data object that offers the document object.
class CAlbumLeafObject : public kelto::CAutomationObject<CAlbumLeafObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CAlbumLeafObject(AlbumLeaf leaf) : leaf_(std::move(leaf)) {}

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetContent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    AlbumLeaf leaf_;
};

}  // namespace khost
