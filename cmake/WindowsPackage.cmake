# The Windows packages: a ZIP of the two programs, the README and the demo
# folder with its manifest, and an NSIS installer of the same files for all
# users under Program Files, with a Start-menu entry and an uninstaller.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo DESTINATION .)

set(CPACK_PACKAGE_NAME Tessarin)
set(CPACK_PACKAGE_VENDOR Tessarin)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Checks an installed program's folder tree against a manifest")
set(CPACK_PACKAGE_FILE_NAME tessarin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tessarin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tessarin)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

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
include(CPack)
