// The summary's text extraction and engine runs: the body text with its position map, the
// code page 932 text the engine reads, the break list, the character weights, and the results
// taken back from the engine and checked against the text.

#include <algorithm>
#include <memory>
#include <new>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/search/summary_char_weight.h"
#include "control/search/summary_codes.h"
#include "control/search/summary_interface.h"
#include "control/search/summary_text_scanner.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/char_look_reader.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"
#include "platform/modules/summary/summary_engine_library.h"
#include "platform/text/code_page_932.h"
#include "platform/text/code_page_932_table.h"
#include "platform/util/process_wide.h"

namespace vlk {

using namespace summary_code;

namespace {

constexpr int32_t kProgressRunUnits = 2000;  // longer texts run with progress
// Indexed by the clamped Language value, so the entry at index 0 is never read.
constexpr int32_t kLanguageCodes[] = {0, 1, 2, 0};  // Language 1, 2, 3
constexpr uint16_t kSubstituteCode = 0x81AC;  // 〓


// The control whose progress the running engine reports; one run per process at a time.
CVireonControl*& ProgressControl() {
    static plat::ProcessWide<CVireonControl*> control(nullptr);
    return *control;
}

// Code page 932 of the units, one character for each unit: a unit without a form there (a
// surrogate half among them) becomes the substitute mark 〓 (0x81AC), which ends no sentence, so
// that the engine's character positions stay the extracted text's indices.
std::string ToEngineText(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 2 + 1);
    const plat::Cp932Table* table = plat::Cp932Table::Get();
    for (const char16_t unit : units) {
        uint16_t code = table != nullptr ? table->Code(unit) : plat::Cp932Table::kNoCode;
        if (code == plat::Cp932Table::kNoCode) {
            // Units the table has no code for, or all units when there is no table, are converted
            // one at a time. An answer of one or two bytes is packed into code with the lead byte
            // high; anything else becomes the substitute.
            const std::optional<std::string> one = plat::Utf16ToCp932(std::u16string_view(&unit, 1));
            code = one && one->size() == 1   ? static_cast<uint8_t>((*one)[0])
                   : one && one->size() == 2 ? static_cast<uint16_t>((static_cast<uint8_t>((*one)[0]) << 8) |
                                                                     static_cast<uint8_t>((*one)[1]))
                                             : kSubstituteCode;
        }
        // A NUL would end the engine's text early.
        if (code == 0) code = ' ';
        // A code above 0xFF is written as two bytes, lead byte first.
        if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

// One weight per extracted unit: how far its resolved format stands out from the body's base
// format. The walking context loads a paragraph at the first unit, after a line end and after a
// gap (items or left-out paragraphs lie between), and takes each page-style change before the
// units behind it. All 0 when the document makes no reader.
std::vector<uint8_t> CharWeights(ITextDocument* document, const std::u16string& units,
                                 const std::vector<int32_t>& positions,
                                 const std::vector<CSummaryTextScanner::PageStyleChange>& pageStyles) {
    std::vector<uint8_t> weights(units.size(), 0);
    const AreaDescriptor bodyArea{AreaDescriptor::kBody, 0, 0, 0};
    void* made = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kCharLookReader, made, &bodyArea) == 0 ||
        made == nullptr) {
        return weights;
    }
    // The void pointer is cast to CAreaObject before the derived type, since a direct cast would
    // skip a base offset adjustment. The deleter calls Release rather than delete, on each way out
    // of the function.
    const std::unique_ptr<CCharLookReader, void (*)(CCharLookReader*)> reader(
        static_cast<CCharLookReader*>(static_cast<CAreaObject*>(made)), [](CCharLookReader* r) { r->Release(); });
    const CharLook base = reader->BaseLook();
    auto pageStyle = pageStyles.begin();
    for (size_t i = 0; i < units.size(); ++i) {
        // Changes are consumed in step with the units, which relies on both lists being in
        // ascending position order. A change at exactly a unit's position takes effect only from
        // the next unit.
        for (; pageStyle != pageStyles.end() && pageStyle->pos < positions[i]; ++pageStyle) reader->UsePageStyle(pageStyle->style);
        // Testing i == 0 first keeps units[i - 1] and positions[i - 1] in range. With positions
        // 10, 11, 15 the paragraph is loaded again at 15, because 15 is not 11 + 1.
        if (i == 0 || units[i - 1] == u'\n' || positions[i] != positions[i - 1] + 1) reader->LoadParagraph(positions[i]);
        weights[i] = static_cast<uint8_t>(SummaryCharWeight(base, reader->LookAt(positions[i])));
    }
    return weights;
}

// The outline rank of the paragraph of an attribute block: the block's own, else its
// text-layout style's; 0 when neither sets one.
int32_t ParagraphRank(CTextStore& body, const CLayoutStyleSheet* styles, int32_t block) {
    constexpr uint16_t kUnsetWord = 0xFFFF;
    constexpr uint8_t kUnsetByte = 0xFF;
    CAttrBlock attributes(&body);
    if (attributes.Attach(block) == 0) return 0;
    const std::unique_ptr<CParaAttrData> data = AllocateParaAttrData();
    if (!data || ReadParaAttrBlock(attributes, body, *data) == 0) return 0;
    if (data->RankLevel != kUnsetWord) return data->RankLevel;
    const int32_t id = data->StyleId != -1 ? data->StyleId : data->BaseStyleId;
    const CTextLayoutStyle* style = styles != nullptr && id != -1 ? styles->FindTextStyleRecord(static_cast<uint16_t>(id)) : nullptr;
    return style != nullptr && style->RankLevel != kUnsetByte ? style->RankLevel : 0;
}

// Heading paragraphs weigh more the higher their rank: 1 → 6, 2 → 5, 3 → 4. Each record spans
// the extracted units of its paragraph (the first at or after its start, the last at or before
// its end); a paragraph without extracted units gives none.
std::vector<plat::SummaryParagraphRecord> ParagraphWeights(CTextStore& body, const CLayoutStyleSheet* styles,
                                                             const std::vector<int32_t>& positions, size_t count) {
    std::vector<plat::SummaryParagraphRecord> records;
    const auto first = positions.begin();
    // The position list carries one closing entry beyond the units, which count leaves out so that
    // it is never taken for a unit.
    const auto end = positions.begin() + static_cast<std::ptrdiff_t>(count);
    for (const CSummaryTextScanner::BlockParagraph& paragraph : CSummaryTextScanner(body).CollectBlockParagraphs()) {
        const int32_t rank = ParagraphRank(body, styles, paragraph.block);
        const int32_t weight = rank >= 1 && rank <= 3 ? 7 - rank : 0;
        if (weight == 0) continue;
        // Both searches need ascending positions. With positions 4, 5, 9, 10 and a paragraph from
        // 5 to 9, from is index 1 and to is index 3, so the record starts at 1 and spans 2 units.
        const auto from = std::lower_bound(first, end, paragraph.start);
        const auto to = std::upper_bound(from, end, paragraph.end);
        if (from == to) continue;
        records.push_back({static_cast<int32_t>(from - first), static_cast<int32_t>(to - from), weight});
    }
    return records;
}

}  // namespace

// Passed to the engine by Execute and forwards its progress to the control set there. The product
// is widened to 64 bits so that large counts cannot overflow, and the percentage is at least 1
// while running. Status 1 stands against the 0 that Execute sends with 100 at the end.
int32_t SummaryProgressCallback(int32_t done, int32_t total) {
    CVireonControl* control = ProgressControl();
    if (control == nullptr) return 0;
    int32_t percent = total < 1 ? 0 : static_cast<int32_t>(static_cast<int64_t>(done) * 100 / total);
    control->FireEventValues(event_id::kProgress, {1, std::max(percent, 1)});
    return 0;
}

ITextDocument* CSmIFace::TextDocument() const {
    IDocumentModel* model = control_ != nullptr ? control_->GetDocumentModel() : nullptr;
    return model != nullptr ? model->GetTextDocument() : nullptr;
}

// Null if any link from control to body store is missing; RunOperation then answers kBadArgument
// for the operations that extract.
CTextStore* CSmIFace::BodyStore() const {
    ITextDocument* document = TextDocument();
    CDocTextStores* stores = document != nullptr ? document->GetTextStores() : nullptr;
    CTextStore* body = nullptr;
    return stores != nullptr && stores->GetStore(CDocTextStores::kBodyStoreId, body) ? body : nullptr;
}

// Fills three members that must match: the text, the body position of each unit, and the engine's
// bytes with one character per unit. They are built in locals and stored together at the end.
int32_t CSmIFace::ExtractText(CTextStore& body) {
    try {
        std::u16string units;
        std::vector<int32_t> positions;
        const ITextDocument* document = TextDocument();
        CSummaryTextScanner scanner(body, document != nullptr ? document->GetStyleSheet() : nullptr);
        SummaryExtractOptions options;
        options.normalise = true;
        options.leaveOutRanges = true;
        options.keepAllParagraphs = false;
        scanner.ExtractText(0, -1, options, &units, &positions);
        // The closing entry makes positions_ one longer than the text, so loops over units must
        // stop at extracted_.size().
        positions.push_back(scanner.LastPosition());
        engineText_ = ToEngineText(units);
        extracted_ = std::move(units);
        positions_ = std::move(positions);
    } catch (const std::bad_alloc&) {
        // All three are emptied together so that no text stays paired with foreign positions.
        // extractedOnce_ and kSummaryResetBit keep their values, so the next extracting operation
        // tries again.
        extracted_.clear();
        positions_.clear();
        engineText_.clear();
        return kNoMemory;
    }
    extractedOnce_ = true;
    // RunOperation compares this count with the store's to notice edits made since.
    extractedChanges_ = body.GetChangeCount();
    ClearStatus(kSummaryResetBit);
    return 0;
}

// A true answer does not mean that the text has been extracted anew. With respectCharacter_ set it
// returns at once, because character weights come from formatting, which comparing text cannot
// show. Otherwise it extracts and compares, which also renews positions_ when the text is the
// same.
bool CSmIFace::HasTextChanged(CTextStore& body) {
    if (respectCharacter_ != 0 || !extractedOnce_) return true;
    // Has to be a copy, since ExtractText replaces extracted_.
    const std::u16string before = extracted_;
    if (ExtractText(body) != 0) return true;
    return before != extracted_;
}

int32_t CSmIFace::OpenEngine() {
    static constexpr std::u16string_view kFileNames[] = {u"vltsmjgr.tsg", u"vltsmjlx.tsl", u"vltsmegr.tsg",
                                                          u"vltsmelx.tsl"};
    paths_[kJaLanguage] = kFileNames[0];
    paths_[kJaLexicons] = kFileNames[1];
    paths_[kEnLanguage] = kFileNames[2];
    paths_[kEnLexicons] = kFileNames[3];
    // Built from the data path, so paths_[kDataPath] must be set before the engine is opened.
    paths_[kDictionary] = paths_[kDataPath] + u"\\vlicmp.dic";
    try {
        for (size_t slot = 0; slot < kPathSlots; ++slot) enginePaths_[slot] = plat::Utf16ToCp932Lossy(paths_[slot]);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    if (!plat::EnsureSummaryEngineRegistered(plat::TheModuleTable())) return kEngineFailed;
    plat::SummaryOpenRecord record;
    const PathSlot order[] = {kDataPath, kJaLanguage, kJaLexicons, kEnLanguage, kEnLexicons, kDictionary};
    // The record holds bare pointers into the enginePaths_ strings. Those are members, so the
    // pointers stay good after this function returns, until a slot is rewritten.
    for (size_t i = 0; i < std::size(order); ++i) record.paths[i] = enginePaths_[order[i]].c_str();
    const int32_t code = MapEngineResult(static_cast<uint32_t>(rtlib::RUVidader_Open(engineContext_.data(), &record)));
    // After a failed open the bit stays clear and the next Execute tries again.
    if (code == 0) SetStatus(kSummaryEngineOpen);
    return code;
}

// The bit is cleared whatever the engine answers, so ReleaseWorkBuffers does not close it twice.
void CSmIFace::CloseEngine() {
    static_cast<void>(rtlib::RUVidader_Close(engineContext_.data()));
    ClearStatus(kSummaryEngineOpen);
}

void CSmIFace::ReleaseWorkBuffers() {
    if (TestStatus(kSummaryEngineOpen)) CloseEngine();
    extracted_.clear();
    positions_.clear();
    engineText_.clear();
    results_.clear();
    hasResults_ = false;
    // Makes the next extracting operation start afresh; that counts as changed text, so
    // kSummaryCurrent is cleared too and the emptied results are not taken for a summary.
    extractedOnce_ = false;
}

CSmIFace::~CSmIFace() { ReleaseWorkBuffers(); }

// The bits are tested in order and the first match decides. 0x1100 gives kEngineRefused, while
// 0x1002 has nothing in 0xF00 and is passed on as it is. A nonzero word with none of the four high
// bits is kEngineFailed.
int32_t CSmIFace::MapEngineResult(uint32_t word) {
    if ((word & 0x1000) != 0) return (word & 0xF00) != 0 ? kEngineRefused : static_cast<int32_t>(word);
    if ((word & 0x2000) != 0) return kNoMemory;
    if ((word & 0x4000) != 0) return kEngineFailed;
    if ((word & 0x8000) != 0) return kEngineBadText;
    return word != 0 ? kEngineFailed : 0;
}

// Opens the engine if needed, runs it over engineText_, adds the weights and only then copies the
// results, so that the copy shows the weighted ranking. The engine stays open for later runs. The
// extracted text and its positions must be up to date on entry.
int32_t CSmIFace::Execute(CTextStore& body, uint32_t runFlags) {
    // A Language outside 1 to 3 is pulled to the nearer end: 0 counts as 1, and 7 counts as 3,
    // which gives code 0.
    const int32_t language = kLanguageCodes[std::clamp<int32_t>(language_, 1, 3)];
    bool openedNow = false;
    if (!TestStatus(kSummaryEngineOpen)) {
        if (const int32_t code = OpenEngine(); code != 0) return code;
        openedNow = true;
    }
    int32_t code = 0;
    try {
        std::vector<int32_t> breaks;
        const auto length = static_cast<int32_t>(extracted_.size());
        if ((runFlags & 1) != 0) {
            CSummaryTextScanner scanner(body);
            breaks = scanner.CollectItemBreaks(scanner.TextLength());
            const std::vector<int32_t> headings = CollectHeadingBreaks(scanner, extracted_, positions_);
            breaks.insert(breaks.end(), headings.begin(), headings.end());
            // Item and heading breaks are joined first and mapped once, from body positions to
            // indices in the extracted text, which are the engine's character positions.
            MapSummaryPositions(breaks, positions_, extracted_.size(), SummaryMapMode::kPredecessor);
        }
        plat::SummaryScoringOption option;
        option.properNouns = (runFlags & 8) != 0 ? 1 : 0;
        static_cast<void>(rtlib::RUVidader_SetScoringOption(&option));
        ++engineRuns_;
        plat::ModuleWord word = 0;
        // Short texts also run with progress for the first summary and right after the engine was
        // opened.
        if (length > kProgressRunUnits || !TestStatus(kSummaryExists) || openedNow) {
            // Set only around the call, because the callback is given no control of its own;
            // outside a run it finds null and does nothing.
            ProgressControl() = control_;
            word = rtlib::RUVidader_Execute_Progress(engineContext_.data(), engineText_.c_str(),
                                                      static_cast<int32_t>(breaks.size()), breaks.data(), language,
                                                      &SummaryProgressCallback);
            ProgressControl() = nullptr;
            if (word == 0) FireProgress(0, 100);
        } else {
            word = rtlib::RUVidader_Execute(engineContext_.data(), engineText_.c_str(),
                                             static_cast<int32_t>(breaks.size()), breaks.data(), language);
        }
        code = MapEngineResult(static_cast<uint32_t>(word));
        // CopyResults is not reached, so results_ keeps the previous run's spans. RunOperation
        // leaves kSummaryCurrent clear, and the next display operation runs the engine again.
        if (code != 0) return code;
        if ((runFlags & 2) != 0) {
            const std::vector<uint8_t> weights =
                CharWeights(TextDocument(), extracted_, positions_, CSummaryTextScanner(body).CollectPageStyleChanges());
            // Weights that are all 0 are not sent. Unlike the paragraph weights, a failure here
            // ends the work before the results are copied.
            if (std::any_of(weights.begin(), weights.end(), [](uint8_t w) { return w > 0; })) {
                code = MapEngineResult(
                    static_cast<uint32_t>(rtlib::RUVidader_AddCharWeight(engineContext_.data(), weights.data())));
            }
        }
        if (code == 0 && (runFlags & 4) != 0) {
            const ITextDocument* document = TextDocument();
            const std::vector<plat::SummaryParagraphRecord> records = ParagraphWeights(
                body, document != nullptr ? document->GetStyleSheet() : nullptr, positions_, extracted_.size());
            // The engine's answer is not acted on: the ranking stands without the weights.
            static_cast<void>(rtlib::RUVidader_AddParagraphWeight(engineContext_.data(), records.data(),
                                                                   static_cast<int32_t>(records.size())));
        }
        if (code == 0) code = CopyResults();
    } catch (const std::bad_alloc&) {
        code = kNoMemory;
    }
    FireProgress(0, 100);
    return code;
}

// Keeps the order in which the engine lists the results, since ConvertSummaryRate takes their
// lengths as best first; sorting them by position would change what a rate selects.
int32_t CSmIFace::CopyResults() {
    const auto length = static_cast<int64_t>(extracted_.size());
    // The engine's count is trusted no further than the text can hold sentences.
    const int64_t count = std::min<int64_t>(rtlib::RUVidader_GetSentenceResultCount(engineContext_.data()), length);
    std::vector<ResultSpan> results;
    // A negative count reserves nothing, and the loop below then does not run.
    results.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
    for (int64_t i = 0; i < count; ++i) {
        const auto* record = reinterpret_cast<const plat::SummaryResultRecord*>(
            rtlib::RUVidader_GetSentenceResultAt(engineContext_.data(), static_cast<int32_t>(i)));
        // A missing record ends the list; the results read so far are kept.
        if (record == nullptr) break;
        // A result that does not lie inside the text is dropped.
        if (record->start < 0 || record->length <= 0 || record->start + static_cast<int64_t>(record->length) > length) {
            continue;
        }
        results.push_back({record->start, record->length, record->index});
    }
    results_ = std::move(results);
    // Set even when no result was usable; the display operations then find sentenceCount_ at 0 and
    // answer kNothingToSummarise.
    hasResults_ = true;
    return 0;
}

void CSmIFace::FireProgress(int32_t status, int32_t percent) {
    if (control_ != nullptr) control_->FireEventValues(event_id::kProgress, {status, percent});
}

}  // namespace vlk
