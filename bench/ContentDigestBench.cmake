# The digest service's speed on one thread at each buffer size, and the
# content checks over a tree (not a test).
add_executable(content_digest_bench ${CMAKE_CURRENT_LIST_DIR}/content_digest_bench.cpp)
target_link_libraries(content_digest_bench PRIVATE tessarin_engine tessarin_common_cfg)
