# The project's version as a header, so --version follows project(VERSION ...)
# instead of a number kept by hand in the sources.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProjectVersion.h.in ${PROJECT_BINARY_DIR}/generated/ProjectVersion.h @ONLY)
add_library(tessarin_version INTERFACE)
target_include_directories(tessarin_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
