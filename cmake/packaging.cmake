# Installing the game and packaging it for Debian.
#
#   cpack --config build/CPackConfig.cmake -B build/package   (or ./package.sh)
#
# makes zorvane_<version>_<arch>.deb: the program, its content and music, a desktop entry,
# icons of the hicolor theme drawn at build time from the game's emblem, and
# AppStream metadata. The program finds its content relative to itself once
# installed, so the package works under any prefix; a program in the build tree
# keeps reading the source tree's content and the build's music. The score service is not part of the
# package: it runs on a server, not on a player's computer.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ZV_APP_ID com.zorvane.runner)  # content/config.json's applicationIdentifier
set(ZV_VERSION 0.1.0)

file(RELATIVE_PATH ZV_CONTENT_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zorvane/content)
file(RELATIVE_PATH ZV_MUSIC_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zorvane/music)
target_compile_definitions(zv_platform PRIVATE ZV_CONTENT_BESIDE_PROGRAM="${ZV_CONTENT_FROM_PROGRAM}"
                                               ZV_MUSIC_BESIDE_PROGRAM="${ZV_MUSIC_FROM_PROGRAM}")

# The icons, drawn once by the web page's emblem drawer at every size.
set(ZV_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ZV_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(ZV_ICON_FILES ${ZV_ICON_DIR}/hicolor/scalable/apps/${ZV_APP_ID}.svg)
foreach(size ${ZV_ICON_SIZES})
  list(APPEND ZV_ICON_FILES ${ZV_ICON_DIR}/hicolor/${size}x${size}/apps/${ZV_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${ZV_ICON_FILES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/packaging/make-icons.py ${ZV_ICON_DIR} ${ZV_APP_ID}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/make-icons.py ${CMAKE_SOURCE_DIR}/web/make-icon.py
  COMMENT "Drawing the desktop icons")
add_custom_target(zv_icons ALL DEPENDS ${ZV_ICON_FILES})

install(TARGETS zorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvane/content COMPONENT game)
# The music rendered by this build (none when FluidSynth was missing: the game then plays its synthesised loops).
install(FILES ${ZV_MUSIC_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvane/music COMPONENT game OPTIONAL)
install(FILES packaging/${ZV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES packaging/${ZV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${ZV_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)

# Packaging takes what the build made: it never builds everything first (the
# package target still does; ./package.sh builds just the program and icons).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VERSION ${ZV_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zorvane developers")
set(CPACK_PACKAGE_CONTACT "The Zorvane developers <games@zorvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-lane endless runner in 3D")
set(CPACK_PACKAGE_DESCRIPTION "Swipe or use the arrow keys to change lane, jump and roll past trains and\nbarriers, collect coins, keys and power-ups, and spend them between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text renderer opens these fonts from the system (src/platform/ui/text_fonts_sdl.cpp);
# the CJK faces are large and only the Chinese, Japanese and Korean texts need them
# (apt installs what is recommended unless told not to).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils, libnotify-bin")
include(CPack)

# The package built from this build's program, unpacked into a temporary root and
# started from there.
add_test(NAME package_install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install_package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(package_install PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
