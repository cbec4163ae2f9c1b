# The browser build's libraries: the static WebAssembly builds that
# web/build-deps.sh leaves in its cache (ZV_WEB_PREFIX), under the same target
# names the native build gets from pkg-config and find_package, so the rest of
# CMakeLists.txt is the same for both. OpenAL and WebGL 2 are Emscripten's own.
if(NOT ZV_WEB_PREFIX)
  set(ZV_WEB_PREFIX "$ENV{HOME}/.cache/zorvane-web/prefix")
endif()
if(NOT EXISTS "${ZV_WEB_PREFIX}/.done-headers")
  message(FATAL_ERROR "the WebAssembly libraries are not in ${ZV_WEB_PREFIX}: run web/build-deps.sh (./web.sh does)")
endif()
set(P "${ZV_WEB_PREFIX}")

# Six of our content loaders catch parse errors: exceptions must work.
add_compile_options(-fexceptions)
# clang 14 with libc++ 13 has only the experimental coroutine header (platform/core/coro.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
add_compile_definitions(ZV_GLES)

function(zv_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}" INTERFACE_LINK_LIBRARIES "${A_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()

zv_web_library(SQLite::SQLite3 INCLUDES "${P}/include" LIBS "${P}/lib/libsqlite3.a")
zv_web_library(ZLIB::ZLIB INCLUDES "${P}/include" LIBS "${P}/lib/libz.a")
zv_web_library(nlohmann_json::nlohmann_json INCLUDES "${P}/include")
zv_web_library(Threads::Threads)
zv_web_library(PkgConfig::BULLET INCLUDES "${P}/include/bullet"
  LIBS "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
zv_web_library(PkgConfig::BOX2D INCLUDES "${P}/include" LIBS "${P}/lib/libbox2d.a")
# <SDL.h> and <SDL_ttf.h> must find our copies before Emscripten's SDL 1.2
# headers, which are a system folder: so this one folder is not -isystem.
zv_web_library(zv_web_sdl_headers INCLUDES "${P}/include/SDL2")
set_target_properties(zv_web_sdl_headers PROPERTIES SYSTEM OFF)
zv_web_library(PkgConfig::SDL2 INCLUDES "${P}/include" LIBS "${P}/lib/libSDL2.a;zv_web_sdl_headers")
zv_web_library(PkgConfig::SDL2TTF INCLUDES "${P}/include/freetype2" 
  LIBS "zv_web_sdl_headers;${P}/lib/libSDL2_ttf.a;${P}/lib/libharfbuzz.a;${P}/lib/libfreetype.a")
zv_web_library(PkgConfig::FRIBIDI INCLUDES "${P}/include/fribidi" LIBS "${P}/lib/libfribidi.a")
zv_web_library(PkgConfig::HARFBUZZ INCLUDES "${P}/include/harfbuzz" LIBS "${P}/lib/libharfbuzz.a")
# OpenAL Soft's extension headers expect its calling-convention macros.
zv_web_library(PkgConfig::OPENAL INCLUDES "${P}/include" LIBS "-lopenal" DEFINES "AL_APIENTRY=;ALC_APIENTRY=")
zv_web_library(PkgConfig::GL INCLUDES "${P}/include" LIBS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2;-sFULL_ES3=1")
foreach(dep BULLET BOX2D SDL2 SDL2TTF FRIBIDI HARFBUZZ OPENAL GL)
  set(${dep}_FOUND TRUE)
endforeach()
set(FONTCONFIG_FOUND FALSE)

# The program as zorvane.js + zorvane.wasm, with its content and the font
# subsets packed into zorvane.data; web/index.html downloads and starts them.
function(zv_web_program target)
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  # Any text may bring a new character; the script cuts again only when one did.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*.json" "${CMAKE_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/src/*.inc")
  add_custom_command(OUTPUT "${fonts}/.characters"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/make-fonts.py" "${CMAKE_SOURCE_DIR}" "${fonts}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/make-fonts.py" ${texts}
    COMMENT "Cutting the font subsets" VERBATIM)
  add_custom_target(zv_web_fonts DEPENDS "${fonts}/.characters")
  add_dependencies(${target} zv_web_fonts)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    "--preload-file=${fonts}@/fonts"
    "--preload-file=${ZV_MUSIC_DIR}@/music"
    "--exclude-file=*.notes" "--exclude-file=*.part"
    "--exclude-file=*.chars" "--exclude-file=*/.characters"
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall','cwrap','addRunDependency','removeRunDependency']")
  # New font subsets are packed again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${fonts}/.characters")
  # The same Ogg files as the desktop build, packed again when one changes.
  add_dependencies(${target} zv_music)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZV_MUSIC_FILES})
endfunction()
