# SPDX-License-Identifier: GPL-3.0-or-later
# Installation layout and packages.
#
# The program looks for its stories below its own folder (then in the user's folders), so
# what `cmake --install` lays out is one program folder, under CMAKE_INSTALL_PREFIX: the
# program, its about-box library (found through the run path $ORIGIN, so the folder can be
# moved), the story checker, the story maker, the help file and the sample stories. The
# .tar.gz is that folder. The .deb follows Debian's layout: the program folder is
# /usr/lib/korinda, whose help file and sample stories are links into /usr/share/korinda.
#
# Components:
#   program   the program, its library, the checker and the story maker (installed by default)
#   content   the help file and the sample stories inside the program folder (by default)
#   deb       for the .deb only: the help file and the stories in /usr/share/korinda with
#             their links, the commands, menu entry, icons, AppStream file, manual pages,
#             copyright and changelog
#   archive   for the .tar.gz only: the French read-me and the manual pages
# packaging/cpack-generators.cmake.in chooses the components of each package.

set(KORINDA_DEB_PROGRAM_DIR /usr/lib/korinda)
set(KORINDA_DEB_DATA_DIR /usr/share/korinda)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt/korinda CACHE PATH "The program folder" FORCE)
endif()

set(korinda_packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(korinda_staged_dir ${CMAKE_BINARY_DIR}/packaging)

# --- The program folder
# The program finds its about-box library beside itself, in the build folder as when installed.
# Linking it with its installed run path also spares the install step an rpath rewrite, which
# leaves the build folder in the installed copy when the linker has dropped the empty entry
# that CMake appends to the build run path.
set_target_properties(korinda PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
install(TARGETS korinda VostrelWindows
        RUNTIME DESTINATION . COMPONENT program
        LIBRARY DESTINATION . COMPONENT program NAMELINK_SKIP)
if(TARGET korinda-verifier)
  install(TARGETS korinda-verifier RUNTIME DESTINATION . COMPONENT program)
endif()
if(TARGET korinda-atelier)
  install(TARGETS korinda-atelier RUNTIME DESTINATION . COMPONENT program)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/Korinda.hlp DESTINATION . COMPONENT content)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/stories/ DESTINATION stories COMPONENT content
        PATTERN CMakeLists.txt EXCLUDE)

# --- The .deb's data, under /usr/share, and the links that put it in the program folder.
install(FILES ${CMAKE_SOURCE_DIR}/resources/Korinda.hlp DESTINATION ${KORINDA_DEB_DATA_DIR}
        COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/stories/ DESTINATION ${KORINDA_DEB_DATA_DIR}/stories
        COMPONENT deb EXCLUDE_FROM_ALL PATTERN CMakeLists.txt EXCLUDE)
file(MAKE_DIRECTORY ${korinda_staged_dir}/links)
foreach(data Korinda.hlp stories)
  file(CREATE_LINK ../../share/korinda/${data} ${korinda_staged_dir}/links/${data} SYMBOLIC)
  install(FILES ${korinda_staged_dir}/links/${data} DESTINATION ${KORINDA_DEB_PROGRAM_DIR}
          COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()

# --- Desktop integration: absolute paths, installed only into the .deb's staging root.
configure_file(${korinda_packaging_dir}/korinda.in ${korinda_staged_dir}/korinda @ONLY)
install(PROGRAMS ${korinda_staged_dir}/korinda DESTINATION /usr/bin COMPONENT deb EXCLUDE_FROM_ALL)
if(TARGET korinda-verifier)
  file(CREATE_LINK ../lib/korinda/korinda-verifier ${korinda_staged_dir}/links/korinda-verifier
       SYMBOLIC)
  install(FILES ${korinda_staged_dir}/links/korinda-verifier DESTINATION /usr/bin
          COMPONENT deb EXCLUDE_FROM_ALL)
endif()
install(FILES ${korinda_packaging_dir}/korinda.desktop DESTINATION /usr/share/applications
        COMPONENT deb EXCLUDE_FROM_ALL)
# The story maker: its command, its menu entry (offered by « Ouvrir avec » on pictures), its
# icon and its AppStream file.
if(TARGET korinda-atelier)
  file(CREATE_LINK ../lib/korinda/korinda-atelier ${korinda_staged_dir}/links/korinda-atelier
       SYMBOLIC)
  install(FILES ${korinda_staged_dir}/links/korinda-atelier DESTINATION /usr/bin
          COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${korinda_packaging_dir}/korinda-atelier.desktop
          DESTINATION /usr/share/applications COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${korinda_packaging_dir}/example.vostrel.korinda.atelier.metainfo.xml
          DESTINATION /usr/share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${korinda_packaging_dir}/icons/korinda-atelier-${size}x${size}.png
            DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps RENAME korinda-atelier.png
            COMPONENT deb EXCLUDE_FROM_ALL)
  endforeach()
  install(FILES ${korinda_packaging_dir}/icons/korinda-atelier.svg
          DESTINATION /usr/share/icons/hicolor/scalable/apps COMPONENT deb EXCLUDE_FROM_ALL)
endif()
install(FILES ${korinda_packaging_dir}/example.vostrel.korinda.metainfo.xml
        DESTINATION /usr/share/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
foreach(size 16 32 48 64 128 256)
  install(FILES ${korinda_packaging_dir}/icons/korinda-${size}x${size}.png
          DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps RENAME korinda.png
          COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()

# Manual pages and changelog compressed as Debian wants them (gzip -9, no name or time stamp);
# redone whenever their source changes, since configure_file makes CMake watch it.
function(korinda_gzip source staged)
  configure_file(${source} ${staged} COPYONLY)
  execute_process(COMMAND gzip -9nf -k ${staged} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${staged} failed")
  endif()
endfunction()
set(korinda_man_pages korinda.1 korinda-verifier.1)
if(TARGET korinda-atelier)
  list(APPEND korinda_man_pages korinda-atelier.1)
endif()
foreach(page ${korinda_man_pages})
  korinda_gzip(${korinda_packaging_dir}/man/${page} ${korinda_staged_dir}/man/${page})
  # In the default section, so that `man korinda` finds them whatever the reader's language.
  install(FILES ${korinda_staged_dir}/man/${page}.gz DESTINATION /usr/share/man/man1
          COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${korinda_packaging_dir}/man/${page} DESTINATION man
          COMPONENT archive EXCLUDE_FROM_ALL)
endforeach()
korinda_gzip(${korinda_packaging_dir}/changelog ${korinda_staged_dir}/changelog)
install(FILES ${korinda_staged_dir}/changelog.gz ${korinda_packaging_dir}/copyright
        DESTINATION /usr/share/doc/korinda COMPONENT deb EXCLUDE_FROM_ALL)

# --- The read-me of the portable archive, at the top of the program folder.
set(KORINDA_VERSION ${PROJECT_VERSION})
configure_file(${korinda_packaging_dir}/LISEZMOI.txt ${korinda_staged_dir}/LISEZMOI.txt @ONLY)
install(FILES ${korinda_staged_dir}/LISEZMOI.txt DESTINATION .
        COMPONENT archive EXCLUDE_FROM_ALL)

# --- Packages: `cpack -G DEB` and `cpack -G TGZ` in the build folder.
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME korinda)
set(CPACK_PACKAGE_VENDOR "Vostrel")
set(CPACK_PACKAGE_CONTACT "Korinda <korinda@vostrel.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Histoires illustrées et racontées pour les jeunes enfants")
# Lines of the extended description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Korinda lit des histoires illustrées et racontées aux jeunes enfants : une
petite fenêtre liste les histoires, et une visionneuse plein écran les joue
page par page, avec la voix du narrateur. Les parents et les enseignants
ajoutent des histoires sans droits d'administrateur, dans le dossier
« Documents/Histoires Korinda » ou dans un dossier partagé.")
if(TARGET korinda-atelier)
  string(APPEND CPACK_PACKAGE_DESCRIPTION "
L'atelier d'histoires, korinda-atelier, fait de quelques images une histoire :
trois lignes de texte et la voix enregistrée pour chaque page.")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/;/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vostrel.example/")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Liberation Sans stands for the windows' "MS Sans Serif" and "Arial" (platform/Fonts.h).
# The libraries by hand, as dpkg-shlibdeps finds them on Debian 12: running dpkg-shlibdeps
# would make CPack add maintainer scripts that call ldconfig for the private about-box
# library, and with a postrm script `apt-get remove` would leave the package's record behind.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), \
libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.4.0), libqt6widgets6 (>= 6.4.0), qt6-qpa-plugins, \
libsdl2-2.0-0 (>= 2.0.12), libsdl2-mixer-2.0-0 (>= 2.0.4), libzip4 (>= 1.7.0), \
libespeak-ng1 (>= 1.49), espeak-ng-data, \
fonts-liberation | fonts-liberation2")
if(TARGET korinda-atelier)
  # The story maker records through SDL's capture devices and writes Ogg Vorbis.
  string(REPLACE "libsdl2-2.0-0 (>= 2.0.12)" "libsdl2-2.0-0 (>= 2.24.0)"
                 CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libogg0 (>= 1.0rc3), libvorbis0a (>= 1.1.2), libvorbisenc2 (>= 1.1.2)")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# Without it Qt runs a Wayland session's program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
if(TARGET korinda-atelier)
  # The story maker's file dialogs and questions in French.
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", qt6-translations-l10n")
endif()

set(CPACK_ARCHIVE_FILE_EXTENSION .tar.gz)
set(KORINDA_ARCHIVE_NAME korinda-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})

configure_file(${korinda_packaging_dir}/cpack-generators.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/cpack-generators.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/cpack-generators.cmake)
include(CPack)
