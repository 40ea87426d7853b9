# Run loop, skip list, keystore, change notification, records.
set(ZORV_MEMORY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/util/run_loop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/default_key_comparator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/keystore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/object/zorv_object.cpp
)
