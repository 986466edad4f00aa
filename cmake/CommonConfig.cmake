# Settings every target of ours links: language level, warnings, sanitizers.
add_library(tessarin_common_cfg INTERFACE)
target_compile_features(tessarin_common_cfg INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(tessarin_common_cfg INTERFACE -Wall -Wextra -Wpedantic)
if(TESSARIN_WERROR)
  target_compile_options(tessarin_common_cfg INTERFACE -Werror)
endif()
target_compile_definitions(tessarin_common_cfg INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
if(TESSARIN_SANITIZE)
  target_compile_options(tessarin_common_cfg INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tessarin_common_cfg INTERFACE -fsanitize=address,undefined)
endif()
