# Run loop, skip list, keystore, change notification, records.
set(ZORV_MEMORY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/util/run_loop.cpp
)
