# Installation layout and packages.
#
# The program looks for its stories below its own folder, so what is installed is one program
# folder: the program, its about-box library (found through the run path $ORIGIN, so the folder
# can be moved), the story checker, the help file and the sample stories. `cmake --install`
# lays out only that folder, under CMAKE_INSTALL_PREFIX.
#
# Components:
#   program  the program folder (installed by default)
#   desktop  menu entry, icons and the `korinda` command, for the .deb only
#   archive  the French read-me of the .tar.gz, for the .tar.gz only
# packaging/cpack-generators.cmake.in chooses the components of each package.

set(KORINDA_DEB_PROGRAM_DIR /opt/korinda)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${KORINDA_DEB_PROGRAM_DIR} CACHE PATH "The program folder" FORCE)
endif()

set(korinda_packaging_dir ${CMAKE_SOURCE_DIR}/packaging)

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
install(FILES ${CMAKE_SOURCE_DIR}/resources/Korinda.hlp DESTINATION . COMPONENT program)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/stories/ DESTINATION stories COMPONENT program
        PATTERN CMakeLists.txt EXCLUDE)

# --- Desktop integration: absolute paths, installed only into the .deb's staging root.
configure_file(${korinda_packaging_dir}/korinda.in ${CMAKE_BINARY_DIR}/packaging/korinda @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/korinda DESTINATION /usr/bin
        COMPONENT desktop EXCLUDE_FROM_ALL)
install(FILES ${korinda_packaging_dir}/korinda.desktop DESTINATION /usr/share/applications
        COMPONENT desktop EXCLUDE_FROM_ALL)
foreach(size 16 32 48 64 128 256)
  install(FILES ${korinda_packaging_dir}/icons/korinda-${size}x${size}.png
          DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps RENAME korinda.png
          COMPONENT desktop EXCLUDE_FROM_ALL)
endforeach()

# --- The read-me of the portable archive, at the top of the program folder.
set(KORINDA_VERSION ${PROJECT_VERSION})
configure_file(${korinda_packaging_dir}/LISEZMOI.txt ${CMAKE_BINARY_DIR}/packaging/LISEZMOI.txt
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/LISEZMOI.txt DESTINATION .
        COMPONENT archive EXCLUDE_FROM_ALL)

# --- Packages: `cpack -G DEB` and `cpack -G TGZ` in the build folder.
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME korinda)
set(CPACK_PACKAGE_VENDOR "Vostrel")
set(CPACK_PACKAGE_CONTACT "Korinda <korinda@vostrel.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Histoires illustrées et racontées pour les jeunes enfants")
set(CPACK_PACKAGE_DESCRIPTION
    "Korinda lit des histoires illustrées et racontées pour les jeunes enfants : \
une petite fenêtre liste les histoires trouvées dans le dossier du programme, et \
une visionneuse plein écran les joue page par page, avec la voix du narrateur.")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/;/\\\\.git/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6, libqt6gui6, libqt6widgets6, qt6-qpa-plugins, libsdl2-2.0-0, libsdl2-mixer-2.0-0")
# Without it Qt runs a Wayland session's program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The C and C++ run-time libraries come from dpkg-shlibdeps; the about-box library is ours.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${KORINDA_PROGRAM_DIR})

set(CPACK_ARCHIVE_FILE_EXTENSION .tar.gz)
set(KORINDA_ARCHIVE_NAME korinda-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})

configure_file(${korinda_packaging_dir}/cpack-generators.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/cpack-generators.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/cpack-generators.cmake)
include(CPack)
