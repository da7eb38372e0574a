# Installs like a Linux game: the game folder under lib/zarvo (the program finds Data/ beside its
# real file through /proc/self/exe, so the link in bin/ works), a desktop entry, the icon theme
# entries, the AppStream metadata, the manual page and the licence.
set(ZARVO_INSTALL_FOLDER lib/zarvo)
# A distribution may want the link and the data elsewhere: Debian puts games in games/ and their
# architecture-independent data under share/games/ (debian/rules sets both).
set(ZARVO_INSTALL_BINDIR bin CACHE STRING "Folder under the prefix for the link to the game")
set(ZARVO_INSTALL_DATADIR "" CACHE STRING
  "Folder under the prefix for the data files, linked as the game folder's Data; empty: Data itself")

install(TARGETS zarvo RUNTIME DESTINATION ${ZARVO_INSTALL_FOLDER})

# The generated data files. Without them the game starts but shows and plays nothing, so an
# install from a build that has not made them stops with a message instead.
install(CODE "
  if(NOT EXISTS \"${CMAKE_BINARY_DIR}/Data\")
    message(FATAL_ERROR \"No Data folder in ${CMAKE_BINARY_DIR}: build the game first (make game)\")
  endif()")

# A link made at install time, relative so that the whole prefix can be moved:
# <prefix>/<folder>/<name> -> <target>.
function(zarvo_install_link folder name target)
  install(CODE "
    set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}\")
    file(MAKE_DIRECTORY \"\${folder}\")
    file(REMOVE_RECURSE \"\${folder}/${name}\")
    file(CREATE_LINK ${target} \"\${folder}/${name}\" SYMBOLIC)
    message(STATUS \"Installing: \${folder}/${name} -> ${target}\")")
endfunction()

if(ZARVO_INSTALL_DATADIR STREQUAL "")
  install(DIRECTORY ${CMAKE_BINARY_DIR}/Data DESTINATION ${ZARVO_INSTALL_FOLDER})
else()
  install(DIRECTORY ${CMAKE_BINARY_DIR}/Data/ DESTINATION ${ZARVO_INSTALL_DATADIR})
  file(RELATIVE_PATH data_link /${ZARVO_INSTALL_FOLDER} /${ZARVO_INSTALL_DATADIR})
  zarvo_install_link(${ZARVO_INSTALL_FOLDER} Data ${data_link})
endif()

# Tells the game its folder is the system's: it keeps the save file under $XDG_DATA_HOME/zarvo/
# whoever runs it, root included, instead of beside itself as an unpacked copy does. Not in the
# build folder itself, or the built game would take itself for an installed one.
file(WRITE ${CMAKE_BINARY_DIR}/for-install/installed
  "This copy of Zarvo was installed: it keeps its save file under $XDG_DATA_HOME/zarvo/.\n")
install(FILES ${CMAKE_BINARY_DIR}/for-install/installed DESTINATION ${ZARVO_INSTALL_FOLDER})

# bin/zarvo -> ../lib/zarvo/zarvo.
file(RELATIVE_PATH game_link /${ZARVO_INSTALL_BINDIR} /${ZARVO_INSTALL_FOLDER}/zarvo)
zarvo_install_link(${ZARVO_INSTALL_BINDIR} zarvo ${game_link})

install(FILES ${CMAKE_SOURCE_DIR}/data/zarvo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/io.github.zarvo.zarvo.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${ZARVO_ICON_DIR} DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/docs/zarvo.6 DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/zarvo)
