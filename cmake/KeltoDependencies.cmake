# Debian packages behind the platform stand-ins (installed by scripts/install-deps).
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_package(nlohmann_json 3 REQUIRED)
# giflib: the GIF writer behind the GIF library stand-in (platform/modules/html).
find_package(GIF 5 REQUIRED)
# libcurl: the http, https and ftp fetches of linked files (platform/net).
find_package(CURL 7.85 REQUIRED)
# gumbo: the HTML tokenizer and tree builder behind the HTML parser stand-in (platform/modules/html).
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(KELTO_BENCH)
  find_package(benchmark REQUIRED)
endif()

# MeCab and its UTF-8 IPA dictionary: word segmentation of the summary engine stand-in.
find_program(KELTO_MECAB_CONFIG mecab-config)
if(KELTO_MECAB_CONFIG)
  execute_process(COMMAND ${KELTO_MECAB_CONFIG} --inc-dir OUTPUT_VARIABLE KELTO_MECAB_INC_HINT
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${KELTO_MECAB_CONFIG} --libs-only-L OUTPUT_VARIABLE KELTO_MECAB_LIB_HINT
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "-L" "" KELTO_MECAB_LIB_HINT "${KELTO_MECAB_LIB_HINT}")
endif()
pkg_check_modules(MECAB_PC QUIET IMPORTED_TARGET mecab)
find_path(KELTO_MECAB_INCLUDE mecab.h HINTS ${KELTO_MECAB_INC_HINT} ${MECAB_PC_INCLUDE_DIRS})
find_library(KELTO_MECAB_LIBRARY mecab HINTS ${KELTO_MECAB_LIB_HINT} ${MECAB_PC_LIBRARY_DIRS})
find_path(KELTO_MECAB_DICTIONARY sys.dic PATHS /var/lib/mecab/dic/ipadic-utf8 /usr/share/mecab/dic/ipadic-utf8
          NO_DEFAULT_PATH)
if(NOT KELTO_MECAB_INCLUDE OR NOT KELTO_MECAB_LIBRARY OR NOT KELTO_MECAB_DICTIONARY)
  message(FATAL_ERROR "MeCab with its UTF-8 IPA dictionary is missing (header: ${KELTO_MECAB_INCLUDE}, "
                      "library: ${KELTO_MECAB_LIBRARY}, dictionary: ${KELTO_MECAB_DICTIONARY}); "
                      "install libmecab-dev and mecab-ipadic-utf8 (scripts/install-deps)")
endif()
add_library(Kelto::MeCab INTERFACE IMPORTED)
target_include_directories(Kelto::MeCab INTERFACE ${KELTO_MECAB_INCLUDE})
target_link_libraries(Kelto::MeCab INTERFACE ${KELTO_MECAB_LIBRARY})
target_compile_definitions(Kelto::MeCab INTERFACE KELTO_MECAB_DICTIONARY="${KELTO_MECAB_DICTIONARY}")

# libhyphen and its English patterns (hyphen-en-us): the hyphenation of the spell-check control
# stand-in (platform/modules/hyphenation). Debian ships no pkg-config file for it.
find_path(KELTO_HYPHEN_INCLUDE hyphen.h)
find_library(KELTO_HYPHEN_LIBRARY hyphen)
if(NOT KELTO_HYPHEN_INCLUDE OR NOT KELTO_HYPHEN_LIBRARY OR NOT EXISTS /usr/share/hyphen/hyph_en_US.dic)
  message(FATAL_ERROR "libhyphen or its English patterns are missing; install libhyphen-dev and hyphen-en-us "
                      "(scripts/install-deps)")
endif()
add_library(Kelto::Hyphen INTERFACE IMPORTED)
target_include_directories(Kelto::Hyphen INTERFACE ${KELTO_HYPHEN_INCLUDE})
target_link_libraries(Kelto::Hyphen INTERFACE ${KELTO_HYPHEN_LIBRARY})
