# Entry points: `make test`, `make demo`, `make fuzz`, `make bench`, `make bench-peer`.
# Each installs what is missing first (scripts/install-deps).

JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 180
FUZZ_READER_SECONDS ?= 1800
GENERATOR   := -G Ninja
CACHE       := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: deps test test-threads demo fuzz bench bench-peer clean

deps:
	./scripts/install-deps

# Sanitized unity build, every GoogleTest executable and fuzz-corpus replay under CTest.
# The modules are shared libraries here, so that the two hundred test and replay executables do
# not each carry a copy of the engine. The ThreadSanitizer run goes first so that CTest's summary
# closes the output.
test: deps test-threads
	cmake -S . -B build/test $(GENERATOR) $(CACHE) -DCMAKE_BUILD_TYPE=Debug \
	  -DKELTO_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON -DKELTO_SHARED_MODULES=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

# The tests that read shared state from several threads, under ThreadSanitizer.
test-threads: deps
	cmake -S . -B build/tsan $(GENERATOR) $(CACHE) -DCMAKE_BUILD_TYPE=Debug \
	  -DKELTO_TSAN=ON -DCMAKE_UNITY_BUILD=ON
	cmake --build build/tsan -j $(JOBS) --target test_control_textstore test_control_core_runtime test_platform_text \
	  test_platform_win test_control_layout_pages test_control_view_print test_platform_modules
	./build/tsan/tests/platform/text/test_platform_text --gtest_filter='*Threads*'
	./build/tsan/tests/control/textstore/test_control_textstore --gtest_filter='*Threads*'
	./build/tsan/tests/control/core/runtime/test_control_core_runtime --gtest_filter='*Threads*'
	./build/tsan/tests/platform/win/test_platform_win --gtest_filter='*Threads*'
	./build/tsan/tests/control/layout/pages/test_control_layout_pages --gtest_filter='*Threads*'
	./build/tsan/tests/control/view/print/test_control_view_print --gtest_filter='*Threads*'
	./build/tsan/tests/platform/modules/test_platform_modules --gtest_filter='*Threads*'

# The script of late-bound calls, the control demo (two controls made by ProgID; it saves its
# document into build/release/demo-out), the editing demo (text, cursor, keys and characters
# through the control's message filter; it saves into the same folder), the fields demo (date,
# time and file-name fields, a date's format changed through CurrentCharacter.Field.Date, saved,
# reopened and printed into fields.pdf in the same folder), the
# deletions demo (Delete, BackSpace, Undelete, a line, a page break, overwrite, corrections and
# clicks; it saves into the same folder too), the clipboard demo (a styled copy pasted into a
# second control, text from another program, a cut undone; it saves there too), the selection
# demo (a Shift+Right selection listed in the ranges, bold and 14 pt set on it, copied, saved,
# read by a second control and undone; it saves there too), the library demo
# (the system library's procedures: its edition, settings and dialog data, kept in a registry
# file under build/release/demo-out/config rather than the user's, and a warning of its own
# message boxes with its dialog's size), the search demo (a wildcard
# search and replace-all in Japanese text, the search result object, the replaced text saved and
# read back; an RTF document with a ruby and a table replaced in, made bold and red, saved as RTF
# and opened back; it saves into the same folder), the open-and-save demo (a report opened into a window
# by FILERNEWLOAD, typed into, saved as RTF and native, closed through the save question; it saves
# into the same folder, its recent-file list under demo-out/config), the saved report printed from
# the command line (`kelto --print demo-report.pdf /P demo-report.qkd`: the system library's
# start-up opens and prints it), the gestures demo (mouse drags and clicks, the listed ranges
# walked and read, one cleared, a selection dragged into a second control; it saves into the same
# folder), the format-road demo (start-up with the command states, the toolbox and the menus and
# their grayout, a marked text made bold and given the character and paragraph attribute
# dialogs' values, saved and printed into the same folder), the ruled-line demo (a table of
# figures summed by table calculation and a row made bold through the cell object, a regular
# form with a line inserted, a box drawn by the ruled-line mode's keys, a brace and a free line
# drawn and the line deleted again; saved, opened by a second control and printed into
# keisen.pdf in the same folder), the record-stream demo (page settings of an empty document
# saved as version-5 and version-6 files and opened by other controls), the merge-data demo (a
# version-6 merge table written by the merge-table fixture, checked and exported as
# comma-separated text, and it and a comma-separated file taken as merge data with their field
# names), the display demo (a layout box selected and dragged by the mouse with its marks read
# from the window's pixels, the scroll bar's thumb dragged to the third page, saved, opened by a
# second control and printed with the manuscript grid into display.pdf), the panes demo (an
# indent dragged on the ruler, the draft view zoomed by Ctrl+wheel, the tile split by its split
# box, saved and opened by a second control that keeps indent and zoom, the split undone; it
# saves into the same folder), the formats demo (a paragraph style added and set by automation
# and taken by the caret's paragraph, a numbered heading, a footnote format, default tab stops and
# a date field changed through CurrentCharacter.Field.Date; saved, opened by a second control and
# printed into formats.pdf), the vertical-runs demo (a page in vertical writing with the figures
# of a date set upright, a line converted to half width and back and its paragraphs spaced to
# fill a height; saved, opened by a second control and printed into vertical-runs.pdf in the same
# folder), the frames demo (layout boxes added at the caret, one duplicated three times, one
# resized from its top left handle, page-anchored and aligned to the paper's right edge, a box
# and its copy linked; saved, opened by a second control and printed into frames.pdf in the same
# folder), the postcard demo (a postcard's address side laid out through the auto-layout areas:
# the name, the address and the sender's postal code; saved, opened by a second control and
# printed into postcard.pdf in the same folder), the figures demo (a rectangle and an
# ellipse drawn in the figure mode; saved, opened by a second control and printed into figures.pdf
# in the same folder), the drawing demo (a table drawn in ruled-line mode, a layout box, a box
# with a 0.8 mm line and an arrow drawn in the simple-drawing mode, saved, opened by a second
# window and printed into drawing.pdf in the same folder), the proofreading demo (every "漢字" given a ruby, the index-entry table
# built, the body narrowed by two select-list levels, saved and opened narrowed by a second
# control whose proofreading interface the stand-in engine walks and flags a word in; it saves
# into the same folder), the HTML import demo (a Japanese page with headings, a list, a table, a
# mapped picture and a link opened into a window, its styles read, saved natively and reopened;
# it saves into the same folder), the file-periphery demo (part of a document saved alone, the
# document sent to an outbox folder through a Send To shortcut and printed into periphery.pdf,
# its window, the last, closed and the application unloaded), the menus-and-toolbox demo (the
# menu file switched and its menubars rebuilt, the drawing toolbar shown and hidden, bold run by
# its command id and kept by a save and a load, the quit question; in a configuration of its
# own), the format-commands demo (marked text doubled in width, made bold by the bold switch and
# given a ruby through its dialog; saved, opened in a second window and printed into
# format-commands.pdf), the paragraph-commands demo (a paragraph indented, one aligned, two
# columns set, a range's contents moved; saved, opened in a second window and printed into
# paragraph-commands.pdf), the inserts-and-view demo (a footnote and a leader inserted, the
# contents built, the view zoomed to 200 percent and split, an English word hyphenated; saved,
# opened in a second window with its hyphen places and printed into inserts.pdf; in a
# configuration of its own), the backup-and-recovery demo (a report typed into and left past
# the backup time, its backup written into the backup folder of demo-out/backup-config; a second
# run accepts the backup, opens the report by its recent-file number, takes another file's
# formats and inserts a file; it saves into the same folder), the chart demo (a bar chart
# inserted from a pointed table by dragging its frame, made a pie with a title, saved, loaded by
# a second control, its window written as chart-demo.png and printed into chart-demo.pdf; in a
# configuration of its own), then the document demo on generated Japanese text (its own text when the generator or python3 is
# missing), writing into build/release/demo-out; last the
# demo's two printed PDFs (horizontal, then vertical writing) joined into demo-print.pdf, and
# its two printed documents of layout specials (footnotes at the page foot, rubies, an inline
# group, a frame the text wraps around, a page break, a two-column section) joined into
# demo-print-specials.pdf. The document demo also draws an input-method composition into
# demo-composition.png.
DEMO_OUT    := build/release/demo-out
SAMPLE_GEN  := ../shared/bench/gen_japanese_text.py

demo: deps
	cmake -S . -B build/release $(GENERATOR) $(CACHE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
	cmake --build build/release -j $(JOBS) --target kelto vlkeltob keltolib kelto_document_demo merge_table_fixture
	./build/release/host/kelto --script host/demo/demo.kls
	mkdir -p $(DEMO_OUT)
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/control.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/edit.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/fields.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/deletions.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/clipboard.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/selection.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/library.kls
	cp host/demo/search_table.rtf $(DEMO_OUT)/
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/search.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/open_save.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --print demo-report.pdf /P demo-report.qkd
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/gestures.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/format_road.kls
	cp host/demo/keisen_sales.rtf $(DEMO_OUT)/
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/keisen.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/record_streams.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/stored_text.kls
	./build/release/tests/e2e/merge_table_fixture $(DEMO_OUT)
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/merge_data.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/display.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/panes.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/formats.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/vertical_runs.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/frames.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/postcard.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/objects.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/summary.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/figures.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/drawing.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/proofread.kls
	cp host/demo/html_page.htm $(DEMO_OUT)/ && cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/html_import.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/html_export.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/macros.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/windows_quit.kls
	mkdir -p $(DEMO_OUT)/periphery-outbox
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/file_periphery.kls
	rm -rf $(DEMO_OUT)/menus-config
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/menus-config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/menus_toolbox.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/format_commands.kls
	cd $(DEMO_OUT) && $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/paragraph_commands.kls
	rm -rf $(DEMO_OUT)/inserts-config
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/inserts-config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/insert_view_hyphenation.kls
	rm -rf $(DEMO_OUT)/backup-config
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/backup-config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/backup_recovery.kls
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/backup-config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/backup_restart.kls
	rm -rf $(DEMO_OUT)/chart-config
	cd $(DEMO_OUT) && XDG_CONFIG_HOME=$(CURDIR)/$(DEMO_OUT)/chart-config $(CURDIR)/build/release/host/kelto --script $(CURDIR)/host/demo/chart.kls
	if command -v chromium >/dev/null 2>&1; then \
	  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=800,600 \
	    --screenshot=$(CURDIR)/$(DEMO_OUT)/html-export.png file://$(CURDIR)/$(DEMO_OUT)/html-export.html; \
	fi
	if [ -f $(SAMPLE_GEN) ] && command -v python3 >/dev/null 2>&1 && \
	   python3 $(SAMPLE_GEN) 5 $(DEMO_OUT)/sample.txt; then \
	  ./build/release/host/kelto_document_demo --text $(DEMO_OUT)/sample.txt $(DEMO_OUT); \
	else \
	  ./build/release/host/kelto_document_demo $(DEMO_OUT); \
	fi
	pdfunite $(DEMO_OUT)/demo-print-horizontal.pdf $(DEMO_OUT)/demo-print-vertical.pdf $(DEMO_OUT)/demo-print.pdf
	pdfunite $(DEMO_OUT)/demo-print-specials-horizontal.pdf $(DEMO_OUT)/demo-print-specials-vertical.pdf \
	  $(DEMO_OUT)/demo-print-specials.pdf

# libFuzzer targets built with clang; each runs FUZZ_SECONDS on its seed corpus, the readers of
# whole files (native documents, RTF, text, HTML) FUZZ_READER_SECONDS.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(GENERATOR) $(CACHE) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTO_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target kelto_fuzzers
	./scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_READER_SECONDS)

bench: deps
	cmake -S . -B build/bench $(GENERATOR) $(CACHE) -DCMAKE_BUILD_TYPE=Release -DKELTO_BENCH=ON -DCMAKE_UNITY_BUILD=ON
	cmake --build build/bench -j $(JOBS) --target kelto_benchmarks
	./scripts/run-benchmarks build/bench

# kelto beside a peer word processor on generated text of PEER_PAGES pages (scripts/bench-peer):
# CPU time and peak memory of start-up, text to PDF and save and load. Not part of `make test`;
# the script installs the peer and hyperfine when they are missing. kelto is the demo's build.
PEER_PAGES  ?= 10 100 1000 3000

bench-peer: deps
	cmake -S . -B build/release $(GENERATOR) $(CACHE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
	cmake --build build/release -j $(JOBS) --target kelto
	./scripts/bench-peer --kelto build/release/host/kelto $(PEER_PAGES)

clean:
	rm -rf build
