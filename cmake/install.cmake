# Installs like a Linux game: the game folder under lib/zarvo (the program finds Data/ beside its
# real file through /proc/self/exe, so the link in bin/ works), a desktop entry, the icon theme
# entries, the AppStream metadata, the manual page and the licence.
set(ZARVO_INSTALL_FOLDER lib/zarvo)

install(TARGETS zarvo RUNTIME DESTINATION ${ZARVO_INSTALL_FOLDER})

# The generated data files. Without them the game starts but shows and plays nothing, so an
# install from a build that has not made them stops with a message instead.
install(CODE "
  if(NOT EXISTS \"${CMAKE_BINARY_DIR}/Data\")
    message(FATAL_ERROR \"No Data folder in ${CMAKE_BINARY_DIR}: build the game first (make game)\")
  endif()")
install(DIRECTORY ${CMAKE_BINARY_DIR}/Data DESTINATION ${ZARVO_INSTALL_FOLDER})

# bin/zarvo -> ../lib/zarvo/zarvo, relative so that the whole prefix can be moved.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/zarvo\")
  file(CREATE_LINK ../${ZARVO_INSTALL_FOLDER}/zarvo \"\${bin}/zarvo\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/zarvo -> ../${ZARVO_INSTALL_FOLDER}/zarvo\")")

install(FILES ${CMAKE_SOURCE_DIR}/data/zarvo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/io.github.zarvo.zarvo.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ZARVO_ICON_DIR} DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/docs/zarvo.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/zarvo)
