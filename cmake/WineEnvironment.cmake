# Wine in this build's own prefix, so that the user's ~/.wine is never touched.
# -all: Wine's own diagnostics off. mscoree, mshtml: no Mono or Gecko installer
# on the prefix's first start; winemenubuilder.exe: no menu entries or icons in
# the user's home for the prefix's Start-menu shortcuts (an empty value turns
# each off). zh_CN.UTF-8 makes the ANSI code page 936 (GBK), the one the tool's
# users have; a GBK locale would make Wine read the Linux file names as GBK
# instead.
find_program(TESSARIN_WINE NAMES wine wine64 REQUIRED)
find_program(TESSARIN_WINESERVER NAMES wineserver REQUIRED)
set(TESSARIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(TESSARIN_WINE_ENVIRONMENT
  WINEPREFIX=${TESSARIN_WINE_PREFIX}
  WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=
  LANG=zh_CN.UTF-8)
