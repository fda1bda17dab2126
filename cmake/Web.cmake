# The browser build (Emscripten): the headless core, the SDL front-end and the browser shell,
# linked against the libraries scripts/build-web-deps.sh built into XIYOU_WEB_DEPS. Makes
# xiyou.js + xiyou.wasm + xiyou.data next to the page web/index.html. No threads: the save
# key is derived on the main thread after the first frame.
set(XIYOU_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Emscripten-built libraries")
if(NOT EXISTS "${XIYOU_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "the browser libraries are missing in ${XIYOU_WEB_DEPS}: "
                        "run scripts/build-web-deps.sh (make web does)")
endif()
# Debian's own Python: the font subsetter (fonttools) is its package.
set(XIYOU_WEB_PYTHON /usr/bin/python3)

set(XIYOU_WEB_COMPILE_OPTIONS -Wall -Wextra -Wno-unused-parameter -fexceptions)
set(XIYOU_WEB_DEFINES FMT_HEADER_ONLY=1)

# --- headless core ---
include(${CMAKE_CURRENT_LIST_DIR}/CoreDirs.cmake)
set(XIYOU_CORE_SOURCES)
foreach(dir ${XIYOU_CORE_DIRS})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND XIYOU_CORE_SOURCES ${dir_sources})
endforeach()
add_library(xiyou_core STATIC ${XIYOU_CORE_SOURCES})
target_include_directories(xiyou_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(xiyou_core SYSTEM PUBLIC ${XIYOU_WEB_DEPS}/include ${XIYOU_WEB_DEPS}/include/utf8cpp)
target_compile_definitions(xiyou_core PUBLIC ${XIYOU_WEB_DEFINES})
target_compile_options(xiyou_core PUBLIC ${XIYOU_WEB_COMPILE_OPTIONS})
target_link_libraries(xiyou_core PUBLIC ${XIYOU_WEB_DEPS}/lib/libsodium.a ${XIYOU_WEB_DEPS}/lib/libz.a)

# --- SDL front-end (the screenshot writer is the desktop's: the browser has no files to give) ---
file(GLOB_RECURSE XIYOU_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/*.cpp)
list(FILTER XIYOU_RENDER_SOURCES EXCLUDE REGEX ".*/Screenshot\\.cpp$")
add_library(xiyou_render STATIC ${XIYOU_RENDER_SOURCES})
target_include_directories(xiyou_render SYSTEM PUBLIC ${XIYOU_WEB_DEPS}/include/SDL2)
target_link_libraries(xiyou_render PUBLIC xiyou_core ${XIYOU_WEB_DEPS}/lib/libSDL2_ttf.a
    ${XIYOU_WEB_DEPS}/lib/libfreetype.a ${XIYOU_WEB_DEPS}/lib/libpng16.a ${XIYOU_WEB_DEPS}/lib/libz.a
    ${XIYOU_WEB_DEPS}/lib/libSDL2.a)

# --- network on the browser's fetch ---
file(GLOB_RECURSE XIYOU_NET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/net/*.cpp)
list(FILTER XIYOU_NET_SOURCES EXCLUDE REGEX ".*/Curl[^/]*\\.cpp$")
add_library(xiyou_net STATIC ${XIYOU_NET_SOURCES})
target_link_libraries(xiyou_net PUBLIC xiyou_core)

# --- sound: the desktop's mixer on the browser's audio, and the page's fetch of the files ---
file(GLOB_RECURSE XIYOU_AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/*.cpp)
add_library(xiyou_audio STATIC ${XIYOU_AUDIO_SOURCES})
target_include_directories(xiyou_audio SYSTEM PUBLIC ${XIYOU_WEB_DEPS}/include/SDL2)
target_link_libraries(xiyou_audio PUBLIC xiyou_core ${XIYOU_WEB_DEPS}/lib/libSDL2_mixer.a
    ${XIYOU_WEB_DEPS}/lib/libSDL2.a)

# --- the browser shell ---
set(XIYOU_APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/WebApp.cpp ${CMAKE_SOURCE_DIR}/src/app/SaveKeyWorker.cpp
    ${CMAKE_SOURCE_DIR}/src/app/SdlClipboard.cpp)
add_executable(xiyou ${XIYOU_APP_SOURCES})
target_link_libraries(xiyou PRIVATE xiyou_render xiyou_net xiyou_audio)

# The sounds: our note texts (assets/audio) rendered by xiyou-synth (run in Node) and encoded
# with Debian's oggenc into audio/ beside the page, which fetches them after the first frame.
add_executable(xiyou_synth ${CMAKE_SOURCE_DIR}/tools/synth/main.cpp)
set_target_properties(xiyou_synth PROPERTIES SUFFIX ".js")
target_link_options(xiyou_synth PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1
    -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1)
find_program(XIYOU_WEB_NODE node REQUIRED)
include(${CMAKE_SOURCE_DIR}/cmake/Sounds.cmake)
xiyou_render_sounds(xiyou_web_sounds xiyou_synth ${XIYOU_WEB_NODE})
add_dependencies(xiyou xiyou_web_sounds)
# The audio context's switch, with the script helpers SDL's audio on the page needs.
target_link_options(xiyou PRIVATE "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/audio/WebAudio.js")
set_property(TARGET xiyou APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/WebAudio.js)

# Fonts: Noto Sans CJK and Noto Color Emoji cut down to what the game can draw: the
# characters of its sources, the art table's glyphs (listed by xiyou_glyph_list, run in
# Node), the Latin letters and GB 2312 for typed names. The page packs what its first frame
# draws (text.otf, emoji.ttf) and fetches the rest of GB 2312 (text-more.otf) after it.
add_executable(xiyou_glyph_list ${CMAKE_SOURCE_DIR}/tools/glyphs/main.cpp
    ${CMAKE_SOURCE_DIR}/src/render/ArtTable.cpp)
target_link_libraries(xiyou_glyph_list PRIVATE xiyou_core)
set_target_properties(xiyou_glyph_list PROPERTIES SUFFIX ".js")
target_link_options(xiyou_glyph_list PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1
    -sWASM_ASYNC_COMPILATION=0)
find_program(XIYOU_WEB_NODE node REQUIRED)
set(XIYOU_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE XIYOU_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/art-chars.txt
    COMMAND ${XIYOU_WEB_NODE} $<TARGET_FILE:xiyou_glyph_list> ${CMAKE_BINARY_DIR}/art-chars.txt
    DEPENDS xiyou_glyph_list
    COMMENT "Listing the art table's glyphs")
add_custom_command(
    OUTPUT ${XIYOU_WEB_FONTS}/text.otf ${XIYOU_WEB_FONTS}/text-more.otf ${XIYOU_WEB_FONTS}/emoji.ttf
           ${XIYOU_WEB_FONTS}/chars.txt ${XIYOU_WEB_FONTS}/chars-more.txt
    COMMAND ${XIYOU_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/subset-fonts.py
            --src ${CMAKE_SOURCE_DIR}/src --art ${CMAKE_BINARY_DIR}/art-chars.txt --out ${XIYOU_WEB_FONTS}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/subset-fonts.py ${XIYOU_TEXT_SOURCES} ${CMAKE_BINARY_DIR}/art-chars.txt
    COMMENT "Cutting the fonts down to what the game draws")
add_custom_target(xiyou_web_fonts DEPENDS ${XIYOU_WEB_FONTS}/text.otf ${XIYOU_WEB_FONTS}/text-more.otf
    ${XIYOU_WEB_FONTS}/emoji.ttf)
add_dependencies(xiyou xiyou_web_fonts)

set_target_properties(xiyou PROPERTIES SUFFIX ".js" LINK_DEPENDS ${XIYOU_WEB_FONTS}/text.otf)
target_link_options(xiyou PRIVATE
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
    -sMODULARIZE=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['ENV','FS','UTF8ToString','stringToUTF8','lengthBytesUTF8','ccall','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_xiyou_web_status','_xiyou_web_node','_xiyou_web_edit','_xiyou_web_compose','_xiyou_web_hit','_xiyou_web_text_field_at','_xiyou_web_keyboard_gone','_xiyou_flush_saves_again','_xiyou_web_pump','_xiyou_web_import','_xiyou_web_clipboard_failed','_xiyou_web_glyph_gaps','_xiyou_web_add_font']"
    "SHELL:--preload-file ${XIYOU_WEB_FONTS}/text.otf@/fonts/text.otf"
    "SHELL:--preload-file ${XIYOU_WEB_FONTS}/emoji.ttf@/fonts/emoji.ttf")

# The page, copied next to the script; then the app's icons (the hero's glyph), manifest and
# service worker, which lists the build's files with their hashes.
add_custom_command(TARGET xiyou POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${XIYOU_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web-app.py ${CMAKE_BINARY_DIR}
            --template ${CMAKE_SOURCE_DIR}/web/sw.js)
# A changed sound makes a new build version too.
set_property(TARGET xiyou APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
    ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/scripts/web-app.py ${XIYOU_SOUND_FILES})

# The browser's HTTP transport checked in the page (tests/e2e-web/fetch.mjs serves it).
file(GLOB XIYOU_WEB_CHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.cpp)
if(XIYOU_WEB_CHECK_SOURCES)
    add_executable(xiyou_web_checks ${XIYOU_WEB_CHECK_SOURCES})
    target_link_libraries(xiyou_web_checks PRIVATE xiyou_net)
    set_target_properties(xiyou_web_checks PROPERTIES SUFFIX ".js")
    target_link_options(xiyou_web_checks PRIVATE -fexceptions -sFETCH=1 -sALLOW_MEMORY_GROWTH=1
        "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']")
endif()
