// What a script cannot print by itself of a compound file it wrote: the tree of its elements
// and the bytes of one stream.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "host/control/host_object.h"
#include "host/objects/host_value.h"
#include "platform/storage/compound_file.h"
#include "platform/util/utf16_string.h"

namespace khost {

namespace {

constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
constexpr size_t kMaxStreamBytes = 64 * 1024;
// Storages nest at most this deep below the root in what the tree shows.
constexpr int kMaxDepth = 8;

void SetText(kelto::CMacroValue& result, const std::string& text) {
    kelto::CMacroString out;
    out.AssignWide(plat::Utf8ToUtf16(text).c_str());
    result.SetString(out);
}

// The elements below the storage in name order, one a line, prefixed with their path; storages
// end with '/' and are followed by what they hold.
void ListElements(plat::IStorage& storage, const std::string& prefix, int depth, std::string& out) {
    std::vector<plat::StatStg> elements;
    if (plat::Failed(storage.EnumElements(&elements))) return;
    std::sort(elements.begin(), elements.end(),
              [](const plat::StatStg& a, const plat::StatStg& b) { return a.name < b.name; });
    for (const plat::StatStg& element : elements) {
        const std::string path = prefix + plat::Utf16ToUtf8(element.name);
        if (element.type != plat::STGTY_STORAGE) {
            out += path + "\n";
            continue;
        }
        out += path + "/\n";
        plat::ComPtr<plat::IStorage> child;
        if (depth < kMaxDepth && plat::Succeeded(storage.OpenStorage(element.name.c_str(), kReadMode, child.Out()))) {
            ListElements(*child, path + "/", depth + 1, out);
        }
    }
}

}  // namespace

void CHostObject::StorageTree(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::string text;
    plat::ComPtr<plat::IStorage> root;
    if (plat::Succeeded(plat::OpenCompoundFile(plat::Utf16ToUtf8(ArgumentText(args, 0)), kReadMode, root.Out()))) {
        ListElements(*root, "", 0, text);
    }
    if (!text.empty()) text.pop_back();
    SetText(result, text);
}

void CHostObject::StreamBytes(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::OpenCompoundFile(plat::Utf16ToUtf8(ArgumentText(args, 0)), kReadMode, storage.Out()))) {
        SetText(result, "");
        return;
    }
    // The stream's path inside the file, its parts parted by '/'.
    std::u16string path = ArgumentText(args, 1);
    plat::ComPtr<plat::IStream> stream;
    for (size_t start = 0; storage;) {
        const size_t slash = path.find(u'/', start);
        const std::u16string name = path.substr(start, slash == std::u16string::npos ? slash : slash - start);
        if (slash == std::u16string::npos) {
            if (plat::Failed(storage->OpenStream(name.c_str(), kReadMode, stream.Out()))) stream.Reset();
            break;
        }
        plat::ComPtr<plat::IStorage> child;
        if (plat::Failed(storage->OpenStorage(name.c_str(), kReadMode, child.Out()))) child.Reset();
        storage = std::move(child);
        start = slash + 1;
    }
    std::string text;
    std::vector<uint8_t> bytes(kMaxStreamBytes);
    uint32_t read = 0;
    if (stream && plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read))) {
        for (uint32_t i = 0; i < read; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
            text += (i == 0 ? "" : (i % 16 == 0 ? "\n" : " ")) + std::string(hex);
        }
    }
    SetText(result, text);
}

}  // namespace khost
