#pragma once
// What a loaded document holds, in a form that two loads can be compared by: the units of every
// text, the marks by name with their places, the font table, and the bytes of every element that
// the document saves (styles, frames, attributes and the elements kept for other programs).
// A document that loads, saves and loads again must give the same image twice.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/styles/font_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/com/unknown.h"
#include "platform/convlib/document_information.h"
#include "platform/convlib/document_item_stream.h"
#include "platform/convlib/document_items.h"
#include "platform/storage/storage.h"

namespace fuzz_support {

struct MarkImage {
    std::u16string name;
    int32_t storeId = 0;
    int32_t position = 0;
    friend auto operator<=>(const MarkImage&, const MarkImage&) = default;
};

struct FontImage {
    uint16_t id = 0;
    std::u16string key;
    plat::FontDescription description;  // the effective one, which is saved
    uint32_t kind = 0;
    friend bool operator==(const FontImage&, const FontImage&) = default;
};

struct DocumentImage {
    std::map<uint16_t, std::u16string> texts;  // by store identifier
    // By name: identifiers are renumbered by every save.
    std::vector<MarkImage> marks;
    std::vector<FontImage> fonts;  // in identifier order
    // Every stream of the storage the document was saved into, by its path.
    std::map<std::u16string, std::string> saved;
    friend bool operator==(const DocumentImage&, const DocumentImage&) = default;
};

namespace document_image_detail {

inline std::string StreamBytes(plat::IStorage* storage, const std::u16string& name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return "(unreadable)";
    }
    std::string bytes;
    char chunk[4096];
    for (uint32_t got = 0; plat::Succeeded(stream->Read(chunk, sizeof chunk, &got)) && got > 0;) bytes.append(chunk, got);
    return bytes;
}

inline void AddElements(plat::IStorage* storage, const std::u16string& path,
                        std::map<std::u16string, std::string>& out) {
    std::vector<plat::StatStg> elements;
    if (plat::Failed(storage->EnumElements(&elements))) {
        out[path] = "(not listed)";
        return;
    }
    for (const plat::StatStg& element : elements) {
        const std::u16string name = path + u"/" + element.name;
        if (element.type == plat::STGTY_STORAGE) {
            plat::ComPtr<plat::IStorage> child;
            if (plat::Failed(storage->OpenStorage(element.name.c_str(), plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                  child.Out()))) {
                out[name] = "(unopened)";
                continue;
            }
            AddElements(child.Get(), name, out);
        } else {
            out[name] = StreamBytes(storage, element.name);
        }
    }
}

// The library's items stream with the parts of the document information that a save records
// (the save count and moments, who saved, the editing time, the page count, the file's names;
// a save of a document held only in a storage starts its information anew) cleared: two saves of
// one document may differ only there.
inline std::string WithoutSaveRecord(const std::string& bytes) {
    plat::DocumentItems items;
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (plat::Failed(plat::DecodeDocumentItems(view, items))) return bytes;
    const auto found = items.find(plat::document_item::kDocumentInformation);
    plat::DocumentInformation information;
    if (found == items.end() || plat::Failed(information.Read(found->second))) return bytes;
    plat::DocumentProperties list = information.Properties();
    for (const plat::InformationItem item :
         {plat::InformationItem::kCreated, plat::InformationItem::kAuthor, plat::InformationItem::kUpdateCount,
          plat::InformationItem::kLastUpdated, plat::InformationItem::kLastUpdater,
          plat::InformationItem::kEditingTime, plat::InformationItem::kPageCount, plat::InformationItem::kFileName,
          plat::InformationItem::kFolderName}) {
        list[static_cast<size_t>(item)].value = 0;
        list[static_cast<size_t>(item)].text.clear();
    }
    found->second = plat::EncodeDocumentProperties(list);
    const std::vector<uint8_t> encoded = plat::EncodeDocumentItems(items);
    return std::string(encoded.begin(), encoded.end());
}

}  // namespace document_image_detail

// The texts, marks and fonts of the control's document, as they are in memory.
inline DocumentImage ImageOf(vlk::CVireonControl& control) {
    DocumentImage image;
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    if (model == nullptr) return image;
    if (const vlk::CDocTextStores* stores = model->GetTextStores()) {
        vlk::CDocTextStores::Iterator at;
        for (vlk::CTextStore* store = stores->FirstStore(at); store != nullptr; store = stores->NextStore(at)) {
            std::u16string units(static_cast<size_t>(std::max(store->GetCount(), 0)), u'\0');
            units.resize(static_cast<size_t>(std::max(store->GetChars(0, store->GetCount(), units.data()), 0)));
            image.texts[store->GetId()] = std::move(units);
        }
    }
    if (const vlk::CTextPositionTable* marks = model->GetPositionTable(0)) {
        for (uint32_t index = 0; index < marks->GetCount(); ++index) {
            uint16_t id = 0;
            vlk::TextMark mark;
            if (!marks->GetAt(index, id, mark)) continue;
            image.marks.push_back({std::u16string(mark.name.View()), mark.storeId, mark.position});
        }
        std::sort(image.marks.begin(), image.marks.end());
    }
    if (const vlk::CFontTable* fonts = model->GetFontTable()) {
        // Ids in order until every entry is met.
        const auto ids = static_cast<int32_t>(vlk::CFontTable::kMaxEntries);
        for (int32_t id = 0; id < ids && image.fonts.size() < fonts->GetCount(); ++id) {
            const vlk::CFontEntry* entry = fonts->GetEntry(static_cast<int16_t>(id));
            if (entry == nullptr) continue;
            image.fonts.push_back({static_cast<uint16_t>(id), std::u16string(entry->Key.View()), entry->Description,
                                   entry->Kind()});
        }
    }
    return image;
}

// Adds the streams of the storage that the document was saved into.
inline void AddSavedElements(plat::IStorage* saved, DocumentImage& image) {
    document_image_detail::AddElements(saved, u"", image.saved);
    const auto items = image.saved.find(u"/" + std::u16string(plat::kDocumentItemsStream));
    if (items != image.saved.end()) items->second = document_image_detail::WithoutSaveRecord(items->second);
}

// Which part of two images differs first, for the report of a finding; empty when none does.
inline std::string FirstDifference(const DocumentImage& a, const DocumentImage& b) {
    const auto narrow = [](const std::u16string& text) { return std::string(text.begin(), text.end()); };
    if (a.texts != b.texts) {
        for (const auto& [id, units] : a.texts) {
            const auto other = b.texts.find(id);
            if (other == b.texts.end() || other->second != units) return "text of store " + std::to_string(id);
        }
        return "the texts (another store)";
    }
    if (a.marks != b.marks) return "marks";
    if (a.fonts != b.fonts) {
        for (size_t i = 0; i < std::min(a.fonts.size(), b.fonts.size()); ++i) {
            if (!(a.fonts[i] == b.fonts[i])) return "font " + std::to_string(a.fonts[i].id);
        }
        return "the number of fonts";
    }
    for (const auto& [name, bytes] : a.saved) {
        const auto other = b.saved.find(name);
        if (other == b.saved.end()) return "saved element " + narrow(name) + " (absent the second time)";
        if (other->second != bytes) return "saved element " + narrow(name);
    }
    return a.saved != b.saved ? "saved elements (one more the second time)" : "";
}

// Stops the run, naming what differs, when the second load is not the document of the first.
inline void ExpectSameDocument(const DocumentImage& first, const DocumentImage& second) {
    if (first == second) return;
    std::fprintf(stderr, "the reloaded document differs: %s\n", FirstDifference(first, second).c_str());
    __builtin_trap();
}

}  // namespace fuzz_support
