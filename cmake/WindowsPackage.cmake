# The Windows packages: a ZIP of the two programs, the checker's reference,
# the user guide, the manifest guide and the demo folder with its manifest, and an NSIS installer of
# the same files and a manifest of them for all users under Program Files,
# with a Start-menu entry and an uninstaller.
# The users' documentation; the README and the rest of docs/ are for developers.
install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${PROJECT_SOURCE_DIR}/docs/manifest.md DESTINATION .)

# Windows has no man: the checker's reference goes beside the programs as a
# page any browser opens, made from the man page, which its --help names.
find_program(TESSARIN_MANDOC mandoc REQUIRED)
set(TESSARIN_CHECK_REFERENCE ${CMAKE_BINARY_DIR}/tessarin-check.html)
add_custom_command(OUTPUT ${TESSARIN_CHECK_REFERENCE}
  COMMAND sh -c "\"$1\" -T html \"$2\" > \"$3\"" mandoc ${TESSARIN_MANDOC}
          ${PROJECT_SOURCE_DIR}/docs/man/tessarin-check.1 ${TESSARIN_CHECK_REFERENCE}
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/tessarin-check.1
  VERBATIM)
add_custom_target(tessarin_check_reference ALL DEPENDS ${TESSARIN_CHECK_REFERENCE})
install(FILES ${TESSARIN_CHECK_REFERENCE} DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo DESTINATION .)

set(CPACK_PACKAGE_NAME Tessarin)
set(CPACK_PACKAGE_VENDOR Tessarin)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Checks an installed program's folder tree against a manifest")
set(CPACK_PACKAGE_FILE_NAME tessarin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tessarin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tessarin)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The programs without their symbols (the .debug_* sections were more than
# half of tessarin.exe); the build tree keeps them for debugging.
set(CPACK_STRIP_FILES ON)
# The NSIS lines below are passed as written, quotes and backslashes and all.
set(CPACK_VERBATIM_VARIABLES ON)

# No licence has been granted yet (packaging/copyright), so the installer
# shows no licence page rather than CPack's placeholder text for everyone to
# accept. Once the copyright holders choose one, its text in LICENSE at the
# top of the sources is the page the installer shows.
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
else()
  set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
endif()

set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/makensis-amd64.sh)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Tessarin)
set(CPACK_NSIS_PACKAGE_NAME Tessarin)
# The Start-menu entry: the window, in the folder it is installed in.
set(CPACK_PACKAGE_EXECUTABLES tessarin Tessarin)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME tessarin.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_BINARY_DIR}/app/tessarin.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_BINARY_DIR}/app/tessarin.ico)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)

# The uninstaller's Start-menu entry in Chinese in a Chinese install, as the
# window's own texts are. CPack's script names it Uninstall.lnk; it is renamed
# once written (where the user chose no Start-menu folder there is none, and
# the rename only sets the error flag), and the uninstaller removes it under
# either name, whatever language it runs in.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  StrCmp $LANGUAGE ${LANG_SIMPCHINESE} 0 +2
    Rename "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk" "$SMPROGRAMS\$STARTMENU_FOLDER\卸载.lnk"
]=])
# CPack's uninstaller removes its key Software\Tessarin\Tessarin but leaves
# the vendor's key above it, empty. The Start-menu hook is the first of its
# uninstall hooks that runs after that removal.
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\$MUI_TEMP\卸载.lnk"
  DeleteRegKey /ifempty SHCTX "Software\Tessarin"
]=])

# Test.xml beside the installed programs, where the window looks for its
# manifest, so that a fresh install's first check passes.
include(${CMAKE_CURRENT_LIST_DIR}/WineEnvironment.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/InstalledManifest.cmake)
set(CPACK_TESSARIN_CMAKE ${CMAKE_COMMAND})
set(CPACK_TESSARIN_WINE ${TESSARIN_WINE})
set(CPACK_TESSARIN_WINESERVER ${TESSARIN_WINESERVER})
set(CPACK_TESSARIN_WINE_ENVIRONMENT ${TESSARIN_WINE_ENVIRONMENT})
include(CPack)
