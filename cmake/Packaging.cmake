# Installation layout, and the Debian package made from it (tools/package.sh).
#
# On Linux the programs and their program folder (Graphics, Audio, help) live
# together in lib/klankspoor, since the programs find their files beside
# themselves; small launchers in bin write a new user's default settings
# before they start a program.
if(UNIX AND NOT APPLE)
  set(KSP_PROGRAM_DIR lib/klankspoor)
else()
  set(KSP_PROGRAM_DIR bin)
endif()
install(TARGETS KSP Setbouwer ksp-cli RUNTIME DESTINATION ${KSP_PROGRAM_DIR})
# The PDF export loads it from beside the programs.
install(TARGETS ksp_pdfinfo LIBRARY DESTINATION ${KSP_PROGRAM_DIR}/plugins RUNTIME DESTINATION ${KSP_PROGRAM_DIR}/plugins)
install(DIRECTORY assets/Graphics assets/Audio DESTINATION ${KSP_PROGRAM_DIR})
install(FILES assets/help.mht assets/help.html DESTINATION ${KSP_PROGRAM_DIR})

if(NOT UNIX OR APPLE)
  return()
endif()

set(_pkg ${CMAKE_SOURCE_DIR}/packaging/linux)
set(_gen ${CMAKE_BINARY_DIR}/packaging)
install(PROGRAMS tools/install-settings.sh DESTINATION ${KSP_PROGRAM_DIR} RENAME ksp-install-settings)
foreach(pair IN ITEMS "klankspoor:KSP" "ksp-setbouwer:Setbouwer")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 command)
  list(GET pair 1 PROGRAM)
  configure_file(${_pkg}/launcher.in ${_gen}/${command} @ONLY)
  install(PROGRAMS ${_gen}/${command} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
# ksp-cli needs no settings of its own: a link, so it finds its pictures.
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${KSP_PROGRAM_DIR}/ksp-cli
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ksp-cli\" SYMBOLIC)")

install(FILES ${_pkg}/nl.ort.Klankspoor.desktop ${_pkg}/nl.ort.Setbouwer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(app IN ITEMS Klankspoor Setbouwer)
  configure_file(${_pkg}/nl.ort.${app}.metainfo.xml ${_gen}/nl.ort.${app}.metainfo.xml @ONLY)
  install(FILES ${_gen}/nl.ort.${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()
# The Setbouwer icon is the one the program draws for itself, saved at 256 px.
install(FILES assets/Graphics/ksp.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME klankspoor.png)
install(FILES ${_pkg}/ksp-setbouwer.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

configure_file(${_pkg}/changelog ${_gen}/changelog @ONLY)
find_program(KSP_GZIP gzip)
if(KSP_GZIP)
  execute_process(COMMAND ${KSP_GZIP} -9nf ${_gen}/changelog)
  install(FILES ${_gen}/changelog.gz ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/klankspoor)
  foreach(command IN ITEMS klankspoor ksp-setbouwer ksp-cli)
    configure_file(${_pkg}/${command}.1 ${_gen}/${command}.1 @ONLY)
    execute_process(COMMAND ${KSP_GZIP} -9nf ${_gen}/${command}.1)
    install(FILES ${_gen}/${command}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klankspoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ORT)
set(CPACK_PACKAGE_CONTACT "Klankspoor <klankspoor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dutch test of phonemic skill: administer, score and report")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Klankspoor (KSP) is the program a test leader uses to administer, score and
report a Dutch test of phonemic skill (phoneme exchange and phoneme
deletion) to primary-school children. KSP-Setbouwer combines result files
and writes SPSS syntax; ksp-cli offers the scoring, reports and combining
on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries alone do not tell: Qt's Dutch texts and screen plugin,
# the sound back-end's plugins and the fonts the screens and reports name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-crosextra-carlito")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-comfortaa, xdg-utils")
include(CPack)
