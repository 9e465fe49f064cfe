# Install rules and the Debian package.
#
#   <prefix>/lib/vexilo/         vexilo, vexilo-make, qlumpy, vexilo-cmd: the program folder,
#                                as the batch file runs qlumpy and vexilo-cmd from beside the
#                                program that wrote it
#   <prefix>/bin/                vexilo and vexilo-make as links into lib/vexilo (the programs
#                                find their folder through the link's target)
#   <prefix>/share/applications/ the desktop entry
#   <prefix>/share/icons/hicolor/ the flag icon, SVG and PNG sizes
#   <prefix>/share/metainfo/     the AppStream metadata
#   <prefix>/share/man/man1/     vexilo.1 and vexilo-make.1, written from the programs' help
#   <prefix>/share/doc/vexilo/   the licence, the data files' licences and the player's guide
#
# The prefix is /usr/local unless CMAKE_INSTALL_PREFIX says otherwise; DESTDIR is honoured.

set(VEXILO_PROGRAM_DIR lib/vexilo)
set(VEXILO_DESKTOP_ID org.vexilo.Vexilo)

install(TARGETS vexilo-make qlumpy vexilo-cmd RUNTIME DESTINATION ${VEXILO_PROGRAM_DIR})
if(TARGET vexilo)
  install(TARGETS vexilo RUNTIME DESTINATION ${VEXILO_PROGRAM_DIR})
endif()

# Relative links, so that they hold in a DESTDIR and in the package alike.
set(VEXILO_LINKED_PROGRAMS vexilo-make)
if(TARGET vexilo)
  list(APPEND VEXILO_LINKED_PROGRAMS vexilo)
endif()
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  foreach(program ${VEXILO_LINKED_PROGRAMS})
    message(STATUS \"Installing link: \${bin}/\${program}\")
    file(REMOVE \"\${bin}/\${program}\")
    file(CREATE_LINK ../${VEXILO_PROGRAM_DIR}/\${program} \"\${bin}/\${program}\" SYMBOLIC)
  endforeach()
")

set(VEXILO_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
configure_file(${VEXILO_DESKTOP_DIR}/${VEXILO_DESKTOP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/desktop/${VEXILO_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${VEXILO_DESKTOP_DIR}/${VEXILO_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VEXILO_DESKTOP_ID}.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${VEXILO_DESKTOP_DIR}/icons/vexilo.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${VEXILO_DESKTOP_DIR}/icons/${size}x${size}/vexilo.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

if(TARGET manpages)
  install(FILES ${CMAKE_BINARY_DIR}/man/vexilo.1 ${CMAKE_BINARY_DIR}/man/vexilo-make.1
          DESTINATION share/man/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSE.data.md
              ${VEXILO_GUIDE_DIR}/players-guide.html
        DESTINATION share/doc/vexilo)

# cpack -G DEB: a package for /usr whose dependencies are read from the programs'
# libraries, plus the Qt platform plugins the window needs to open on a display.
set(CPACK_PACKAGE_NAME vexilo)
set(CPACK_PACKAGE_VENDOR "The Vexilo developers")
set(CPACK_PACKAGE_CONTACT "The Vexilo developers <vexilo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a picture into a custom player logo for Half-Life")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexilo turns a picture into a custom player logo (a spray decal) for Half-Life and its mods Counter-Strike and Team Fortress Classic, in a window (vexilo) or from a terminal (vexilo-make).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The windows are laid out for faces with the metrics of the platform's own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
include(CPack)
