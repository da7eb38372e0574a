# The translations: each po/<code>.po is compiled by msgfmt into Data/locale/<code>.mo, which the
# game reads itself (core/texts.cpp). msgfmt --check refuses a catalogue whose formats do not
# match their Japanese texts or whose header is broken, so a bad translation stops the build.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(catalogue_files)
set(catalogue_codes)
foreach(po ${po_files})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/Data/locale/${code}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Data/locale
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} catalogue"
    VERBATIM)
  list(APPEND catalogue_files ${mo})
  list(APPEND catalogue_codes ${code})
endforeach()
add_custom_target(zarvo-catalogues ALL DEPENDS ${catalogue_files})
list(JOIN catalogue_codes " " ZARVO_CATALOGUES)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/core/texts.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ZARVO_CATALOGUES="${ZARVO_CATALOGUES}")
