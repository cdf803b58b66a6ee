# Installation layout; the Debian package is made from it (cpack -G DEB).
if(UNIX AND NOT APPLE)
  set(KSP_PROGRAM_DIR lib/klankspoor)
else()
  set(KSP_PROGRAM_DIR bin)
endif()
install(TARGETS KSP Setbouwer ksp-cli RUNTIME DESTINATION ${KSP_PROGRAM_DIR})
install(DIRECTORY assets/Graphics assets/Audio DESTINATION ${KSP_PROGRAM_DIR})
install(FILES assets/help.mht assets/help.html DESTINATION ${KSP_PROGRAM_DIR})
