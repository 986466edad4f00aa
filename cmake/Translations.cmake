# The catalogue of the texts this tool adds: po/zh_CN.po, checked by
# msgfmt at every build. It reaches the programs twice from the one file:
# compiled into tessarin_base as a table (the windows, and everything on
# Windows), and on Linux as the .mo GNU gettext finds for the checker, under
# share/locale/<lang>/LC_MESSAGES/ of the build tree (beside bin/ as an
# install has it) and of the install.
find_program(TESSARIN_MSGFMT msgfmt REQUIRED)
set(TESSARIN_PO ${PROJECT_SOURCE_DIR}/po/zh_CN.po)
set(TESSARIN_MO ${CMAKE_BINARY_DIR}/po/zh_CN.mo)
set(TESSARIN_CATALOGUE_SOURCE ${CMAKE_BINARY_DIR}/po/ChineseCatalogue.cpp)
add_custom_command(OUTPUT ${TESSARIN_MO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${TESSARIN_MSGFMT} --check --output-file=${TESSARIN_MO} ${TESSARIN_PO}
  DEPENDS ${TESSARIN_PO}
  COMMENT "msgfmt --check po/zh_CN.po"
  VERBATIM)
add_custom_command(OUTPUT ${TESSARIN_CATALOGUE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DMO=${TESSARIN_MO} -DOUT=${TESSARIN_CATALOGUE_SOURCE}
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogue.cmake
  DEPENDS ${TESSARIN_MO} ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogue.cmake
  VERBATIM)

# Simplified Chinese for China, Singapore and Chinese without a country.
set(TESSARIN_CATALOGUE_LANGUAGES zh_CN zh_SG zh)
if(NOT WIN32)
  set(locale_outputs)
  foreach(language IN LISTS TESSARIN_CATALOGUE_LANGUAGES)
    set(folder ${CMAKE_BINARY_DIR}/share/locale/${language}/LC_MESSAGES)
    add_custom_command(OUTPUT ${folder}/tessarin.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy ${TESSARIN_MO} ${folder}/tessarin.mo
      DEPENDS ${TESSARIN_MO}
      VERBATIM)
    list(APPEND locale_outputs ${folder}/tessarin.mo)
    install(FILES ${TESSARIN_MO} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES
            RENAME tessarin.mo)
  endforeach()
  add_custom_target(tessarin_catalogue ALL DEPENDS ${locale_outputs})
endif()

# Regenerates po/tessarin.pot from the sources and merges it into the .po.
add_custom_target(update-po
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/update-po.sh
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)
