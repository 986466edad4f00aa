# The benchmark of file probes answered from folder listings (not a test).
add_executable(listing_cache_bench ${CMAKE_CURRENT_LIST_DIR}/listing_cache_bench.cpp)
target_link_libraries(listing_cache_bench PRIVATE tessarin_engine tessarin_platform_backend tessarin_common_cfg)
