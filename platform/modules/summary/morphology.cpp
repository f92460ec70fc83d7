#include "platform/modules/summary/morphology.h"

#include <mecab.h>

#include <mutex>
#include <vector>

namespace plat::morphology {

namespace {

// The dictionary is shared by every segmenter of the process: it is read once and kept.
mecab_model_t* TheModel() {
    static std::once_flag once;
    static mecab_model_t* model = nullptr;
    std::call_once(once, [] {
        const char* arguments[] = {"kelto", "-d", KELTO_MECAB_DICTIONARY};
        model = mecab_model_new(3, const_cast<char**>(arguments));
    });
    return model;
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The kind from the part-of-speech fields that start a node's feature text.
WordKind KindOf(std::string_view feature) {
    constexpr std::string_view kNoun = "名詞,";
    if (!StartsWith(feature, kNoun)) return WordKind::kOther;
    const std::string_view sub = feature.substr(kNoun.size());
    if (StartsWith(sub, "固有名詞")) return WordKind::kProperNoun;
    for (const std::string_view functional : {"非自立", "代名詞", "数", "接尾", "特殊"}) {
        if (StartsWith(sub, functional)) return WordKind::kOther;
    }
    return WordKind::kNoun;
}

}  // namespace

struct Segmenter::Parts {
    mecab_t* tagger = nullptr;
    mecab_lattice_t* lattice = nullptr;
    // The kind of each part-of-speech id met so far, read once from its feature text.
    std::vector<int8_t> kinds;
    ~Parts() {
        if (lattice != nullptr) mecab_lattice_destroy(lattice);
        if (tagger != nullptr) mecab_destroy(tagger);
    }
};

std::unique_ptr<Segmenter> Segmenter::Open() {
    mecab_model_t* model = TheModel();
    if (model == nullptr) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->tagger = mecab_model_new_tagger(model);
    parts->lattice = mecab_model_new_lattice(model);
    if (parts->tagger == nullptr || parts->lattice == nullptr) return nullptr;
    return std::unique_ptr<Segmenter>(new Segmenter(std::move(parts)));
}

Segmenter::Segmenter(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Segmenter::~Segmenter() = default;

bool Segmenter::Segment(std::string_view utf8, Sink sink, void* context) {
    if (utf8.empty()) return true;
    mecab_lattice_set_sentence2(parts_->lattice, utf8.data(), utf8.size());
    if (mecab_parse_lattice(parts_->tagger, parts_->lattice) == 0) return false;
    for (const mecab_node_t* node = mecab_lattice_get_bos_node(parts_->lattice); node != nullptr; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        Word word;
        // A node's surface points into the sentence; the blanks MeCab passed over lie before it.
        word.offset = static_cast<size_t>(node->surface - utf8.data());
        word.length = node->length;
        if (word.offset + word.length > utf8.size()) return false;
        const size_t id = node->posid;
        if (id >= parts_->kinds.size()) parts_->kinds.resize(id + 1, -1);
        if (parts_->kinds[id] < 0) {
            parts_->kinds[id] =
                static_cast<int8_t>(node->feature != nullptr ? KindOf(node->feature) : WordKind::kOther);
        }
        word.kind = static_cast<WordKind>(parts_->kinds[id]);
        sink(context, word);
    }
    return true;
}

}  // namespace plat::morphology
