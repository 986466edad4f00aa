# The cross-built tests run under Wine. The emulator command carries Wine's
# environment, so test discovery at build time sees the same as CTest does.
include(${CMAKE_CURRENT_LIST_DIR}/WineEnvironment.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_CTYPE ${TESSARIN_WINE_ENVIRONMENT} ${TESSARIN_WINE})

# The prefix is made once, before any test program is run to list its tests,
# so that parallel discoveries never race to create it.
set(TESSARIN_WINE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine-server.sh)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/wineprefix.stamp
  COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_CTYPE ${TESSARIN_WINE_ENVIRONMENT}
          WINE=${TESSARIN_WINE} WINESERVER=${TESSARIN_WINESERVER} sh ${TESSARIN_WINE_SCRIPT} prefix
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/wineprefix.stamp
  DEPENDS ${TESSARIN_WINE_SCRIPT}
  COMMENT "Creating the Wine prefix of the tests"
  VERBATIM)
add_custom_target(tessarin_wine_prefix DEPENDS ${CMAKE_BINARY_DIR}/wineprefix.stamp)

# A persistent wineserver for the length of a CTest run: without it every test
# pays Wine's start-up and CTest waits for Wine's services to let go of the
# test's output pipe.
function(tessarin_add_wine_fixture)
  foreach(step start stop)
    add_test(NAME wine_server_${step}
      COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_CTYPE ${TESSARIN_WINE_ENVIRONMENT}
              WINE=${TESSARIN_WINE} WINESERVER=${TESSARIN_WINESERVER} sh ${TESSARIN_WINE_SCRIPT} ${step})
  endforeach()
  set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine)
endfunction()
