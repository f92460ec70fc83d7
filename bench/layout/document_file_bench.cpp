// The generated Japanese sample text of about 1,000 pages as a document's body, through a whole
// round trip of the native file: every page laid out, the document saved into a compound file,
// loaded into a fresh engine and every page laid out again; and the same document saved and
// loaded through the automation document object and its file object, with and without a
// password, and loaded with a password again and again. Each step is timed and metered on its
// own; the loaded document must come back with the same pages and text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/layout/sample_document.h"
#include "common/macro_args.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_file.h"
#include "control/fileio/document_io_flags.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/secret_text.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "platform/convlib/conversion_library.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace {

using namespace vlk;
using bench_support::SampleDocument;
using Clock = std::chrono::steady_clock;

// The time and the peak memory of one step over every run of it.
struct StepFigures {
    Clock::duration elapsed{};
    size_t peak = 0;
    int runs = 0;

    // Runs the step, timed and metered; its result.
    template <class Step>
    auto Measure(Step&& step) {
        const alloc_test::AllocationMeter meter;
        const Clock::time_point start = Clock::now();
        auto result = step();
        elapsed += Clock::now() - start;
        peak = std::max(peak, meter.PeakBytes());
        ++runs;
        return result;
    }

    // The time of one run and the peak.
    void Report(benchmark::State& state, const std::string& name) const {
        const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
        state.counters[name + "_ms"] = ms / static_cast<double>(std::max(runs, 1));
        state.counters[name + "_peak_bytes"] = static_cast<double>(peak);
    }
};

// Lays out every page; the page count, or -1 when the text was not laid out to its end.
int32_t LayOutAll(CALayoutManager& manager) {
    (void)manager.LayoutAll();
    return manager.IsMainTextComplete() != 0 ? manager.GetPageCount() + 1 : -1;
}

void BM_LayOutSaveLoadLayOut(benchmark::State& state) {
    SampleDocument* document = SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    const test_support::TempFolder folder("kelto-bench-file");
    const std::string path = (folder.Path() / "sample.vlk").string();
    CALayoutManager& manager = document->Manager();
    StepFigures layout, save, load, relayout;
    int32_t pages = 0;
    for (auto _ : state) {
        (void)manager.ClearPagination();
        pages = layout.Measure([&] { return LayOutAll(manager); });
        const int32_t saved = save.Measure([&] {
            return SaveDocumentFile(document->Control(), path, document_io::kCurrentNamed, document_io::kWholeDocument);
        });
        const std::unique_ptr<SampleDocument> fresh = SampleDocument::Create(u"");
        if (pages < 0 || saved != 1 || fresh == nullptr) {
            state.SkipWithError("the layout or the save failed");
            return;
        }
        const int32_t loaded = load.Measure([&] {
            return LoadDocumentFile(fresh->Control(), path, document_io::kCurrentNamed, document_io::kWholeDocument);
        });
        const int32_t loadedPages = relayout.Measure([&] { return LayOutAll(fresh->Manager()); });
        if (loaded != 1 || loadedPages != pages) {
            state.SkipWithError("the loaded document did not come back with the same pages");
            return;
        }
    }
    layout.Report(state, "layout");
    save.Report(state, "save");
    load.Report(state, "load");
    relayout.Report(state, "layout_after_load");
    std::error_code error;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, error));
}
BENCHMARK(BM_LayOutSaveLoadLayOut)->Unit(benchmark::kMillisecond)->Iterations(3);

std::u16string BodyText(CTextStore& body) {
    std::u16string text(static_cast<size_t>(std::max(body.GetCount(), 0)), u'\0');
    text.resize(static_cast<size_t>(std::max(body.GetChars(0, body.GetCount(), text.data()), 0)));
    return text;
}

// Saves the document under a new name as a version-8 file, as the SaveAs member does.
[[nodiscard]] uint16_t SaveAsVersion8(CVireonDocument& document, const std::u16string& path,
                                      const SecretText& password) {
    CDocFile* file = document.FileObject();
    if (file == nullptr) return file_result::kNothingToDo;
    file->Converter()->SetConverterName(converter_name::kVersion8);
    return file->Save(path, password, format_code::kVersion8, save_flag::kByAutomation, nullptr);
}

// Saves the document back into the file it was saved to, as the Save member does.
[[nodiscard]] uint16_t SaveBack(CVireonDocument& document) {
    CDocFile* file = document.FileObject();
    if (file == nullptr) return file_result::kNothingToDo;
    return file->Save(u"", SecretText(), format_code::kWriteBack, save_flag::kByAutomation, nullptr);
}

// The Load member with the file name and the password (empty: none); 0 on success.
[[nodiscard]] int32_t LoadByName(CVireonDocument& document, const std::u16string& path,
                                 const std::u16string& password) {
    kelto::CMacroArgSpec name;
    name.SetWide(path.c_str());
    kelto::CMacroArgSpec secret;
    secret.SetWide(password.c_str());
    const std::array<const kelto::CMacroArgSpec*, 2> specs{&name, &secret};
    kelto::CMacroArgs arguments(static_cast<uint16_t>(specs.size()));
    arguments.SetFromSpecs(specs);
    return document.Load(arguments);
}

bool HasPassword(const std::u16string& path) {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    if (!plat::Succeeded(library.OpenFile(path, false, file))) return false;
    bool has = false;
    const bool asked = plat::Succeeded(library.HasPassword(file, has));
    library.CloseFile(file);
    return asked && has;
}

// A fresh engine and the document object that loaded the file into it.
struct LoadedDocument {
    std::unique_ptr<SampleDocument> engine;
    std::unique_ptr<CVireonDocument> document;
};

// Loads the file through the document object of a fresh engine, the load timed and metered;
// empty when the engine could not be made or the load failed.
[[nodiscard]] LoadedDocument LoadIntoFreshEngine(StepFigures& figures, const std::u16string& path,
                                                 const std::u16string& password) {
    LoadedDocument loaded{SampleDocument::Create(u""), nullptr};
    if (loaded.engine == nullptr) return {};
    loaded.document = std::make_unique<CVireonDocument>(loaded.engine->Control());
    if (loaded.document->InitResult() != file_result::kOk) return {};
    const int32_t result = figures.Measure([&] { return LoadByName(*loaded.document, path, password); });
    return result == 0 ? std::move(loaded) : LoadedDocument{};
}

// The document saved as a new version-8 file, saved back into it and loaded into a fresh engine
// through the document object; then saved as another file with a password and loaded with it.
// The writer's file object goes before each load, so the loads find the files unlocked.
void BM_SaveLoadThroughDocumentObject(benchmark::State& state) {
    SampleDocument* document = SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    const test_support::TempFolder folder("kelto-bench-document-object");
    const std::string plainPath = (folder.Path() / "sample.qkd").string();
    const std::u16string plainFile = plat::Utf8ToUtf16(plainPath);
    const std::u16string lockedFile = plat::Utf8ToUtf16((folder.Path() / "locked.qkd").string());
    const std::u16string passwordText = u"合言葉";
    SecretText password;
    if (!password.Assign(passwordText)) {
        state.SkipWithError("the password could not be held");
        return;
    }
    // Laid out before the saves, so that the files hold the pages whatever ran first.
    const int32_t pages = LayOutAll(document->Manager());
    const std::u16string text = BodyText(document->Body());
    StepFigures saveAs, saveBack, load, passwordSave, passwordLoad;
    LoadedDocument loaded;
    for (auto _ : state) {
        loaded = {};
        {
            CVireonDocument writer(document->Control());
            const uint16_t savedAs =
                saveAs.Measure([&] { return SaveAsVersion8(writer, plainFile, SecretText()); });
            const uint16_t savedBack = saveBack.Measure([&] { return SaveBack(writer); });
            if (savedAs != file_result::kOk || savedBack != file_result::kOk) {
                state.SkipWithError("the save through the file object failed");
                return;
            }
        }
        loaded = LoadIntoFreshEngine(load, plainFile, u"");
        if (loaded.engine == nullptr || BodyText(loaded.engine->Body()) != text) {
            state.SkipWithError("the loaded document did not come back with the same text");
            return;
        }
        if (passwordSave.runs > 0) continue;  // one figure for the password steps is enough
        {
            CVireonDocument writer(document->Control());
            const uint16_t saved = passwordSave.Measure([&] { return SaveAsVersion8(writer, lockedFile, password); });
            if (saved != file_result::kOk) {
                state.SkipWithError("the save with a password failed");
                return;
            }
        }
        const LoadedDocument unlocked = LoadIntoFreshEngine(passwordLoad, lockedFile, passwordText);
        if (unlocked.engine == nullptr || BodyText(unlocked.engine->Body()) != text || !HasPassword(lockedFile)) {
            state.SkipWithError("the file with a password did not come back with the same text");
            return;
        }
    }
    // Laid out once outside the timed steps: the loaded document has the same pages.
    if (loaded.engine == nullptr || pages < 0 || LayOutAll(loaded.engine->Manager()) != pages) {
        state.SkipWithError("the loaded document did not come back with the same pages");
        return;
    }
    saveAs.Report(state, "save_as_v8");
    saveBack.Report(state, "save_back");
    load.Report(state, "load");
    passwordSave.Report(state, "save_as_password");
    passwordLoad.Report(state, "load_password");
    std::error_code error;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(plainPath, error));
}
BENCHMARK(BM_SaveLoadThroughDocumentObject)->Unit(benchmark::kMillisecond)->Iterations(3);

// The document saved once as a version-8 file with a password, then loaded with the password
// into a fresh engine through the document object at every run: the file is read once and the
// password checked against its verifier with one hash.
void BM_LoadWithPassword(benchmark::State& state) {
    SampleDocument* document = SampleDocument::Generated();
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return;
    }
    const test_support::TempFolder folder("kelto-bench-password-load");
    const std::u16string lockedFile = plat::Utf8ToUtf16((folder.Path() / "locked.qkd").string());
    const std::u16string passwordText = u"合言葉";
    SecretText password;
    if (!password.Assign(passwordText)) {
        state.SkipWithError("the password could not be held");
        return;
    }
    {
        CVireonDocument writer(document->Control());
        if (SaveAsVersion8(writer, lockedFile, password) != file_result::kOk) {
            state.SkipWithError("the save with a password failed");
            return;
        }
    }
    const std::u16string text = BodyText(document->Body());
    StepFigures load;
    for (auto _ : state) {
        const LoadedDocument loaded = LoadIntoFreshEngine(load, lockedFile, passwordText);
        if (loaded.engine == nullptr || BodyText(loaded.engine->Body()) != text) {
            state.SkipWithError("the file with a password did not come back with the same text");
            return;
        }
    }
    load.Report(state, "load_password");
}
BENCHMARK(BM_LoadWithPassword)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
