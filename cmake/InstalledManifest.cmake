# Run by CPack before it packs each package, on the staged files: writes the
# installer's Test.xml, the manifest of the installed files, beside the
# programs, where the window looks for its manifest when it starts. It is the
# shipped checker's own --generate, run under Wine, so the manifest is what the
# installed checker sees. The ZIP gets none: a vendor copies it into an install
# folder that has a Test.xml of its own.
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
  return()
endif()
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(manifest ${CPACK_TOPLEVEL_DIRECTORY}/Test.xml)
# Wine sees the Linux root as drive Z:.
string(REPLACE "/" "\\" root "Z:${staged}")
set(wine ${CPACK_TESSARIN_CMAKE} -E env --unset=LC_ALL --unset=LC_CTYPE ${CPACK_TESSARIN_WINE_ENVIRONMENT})
execute_process(
  COMMAND ${wine} ${CPACK_TESSARIN_WINE} ${staged}/tessarin-check.exe --generate ${root}
  OUTPUT_FILE ${manifest}
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
# The prefix's server and services end with the packaging.
execute_process(COMMAND ${wine} ${CPACK_TESSARIN_WINESERVER} -k)
execute_process(COMMAND ${wine} ${CPACK_TESSARIN_WINESERVER} -w)
if(NOT status EQUAL 0)
  file(REMOVE ${manifest})
  message(FATAL_ERROR "tessarin-check.exe --generate ${root} under Wine failed (${status}): ${errors}")
endif()
# Written beside the staged tree, then moved in: the listing never sees it.
file(RENAME ${manifest} ${staged}/Test.xml)
