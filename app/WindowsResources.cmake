# The Windows executable's resources: the icon rendered from tessarin.svg at
# build time (librsvg's rsvg-convert, icoutils' icotool), the version
# information and the application manifest, compiled by windres.
enable_language(RC)
find_program(TESSARIN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TESSARIN_ICOTOOL icotool REQUIRED)

set(TESSARIN_ICON ${CMAKE_CURRENT_BINARY_DIR}/tessarin.ico)
set(icon_sizes 16 24 32 48 64 256)
set(icon_pngs)
foreach(size ${icon_sizes})
  set(png ${CMAKE_CURRENT_BINARY_DIR}/tessarin-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${TESSARIN_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_CURRENT_SOURCE_DIR}/tessarin.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tessarin.svg
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
# The largest size stored as PNG, as Windows' own icons do; the rest as bitmaps.
list(POP_BACK icon_pngs large_png)
add_custom_command(OUTPUT ${TESSARIN_ICON}
  COMMAND ${TESSARIN_ICOTOOL} -c -o ${TESSARIN_ICON} ${icon_pngs} -r ${large_png}
  DEPENDS ${icon_pngs} ${large_png}
  VERBATIM)

# The product's version is the one the About window shows; the file's is the
# build's own.
set(TESSARIN_PRODUCT_VERSION 2004)
set(TESSARIN_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/tessarin.exe.manifest)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/tessarin.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tessarin.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tessarin.rc PROPERTIES
  OBJECT_DEPENDS "${TESSARIN_ICON};${TESSARIN_MANIFEST}")
set(TESSARIN_WINDOWS_RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/tessarin.rc)
