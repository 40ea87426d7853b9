# Values and their encoding, type registry, built-in adapters, frames, CRC-32, buffered file
# I/O, platform layer.
set(ZORV_ENCODING_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/adapters/builtin_adapters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/adapters/builtin_types.cpp
    ${CMAKE_CURRENT_LIST_DIR}/binary/binary_reader_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/binary/binary_writer_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/binary/frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/binary/frame_helper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/binary/utf8.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crypto/crc32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/crypto/crc32_carryless.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io/buffered_file_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io/buffered_file_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io/frame_io_helper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io/frame_walk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/object/zorv_list_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/file_common.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registry/type_registry_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registry/with_builtin_adapters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/util/console.cpp
    ${CMAKE_CURRENT_LIST_DIR}/util/type_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/value/unreadable_value.cpp
    ${CMAKE_CURRENT_LIST_DIR}/value/value.cpp
)
if(WIN32)
    list(APPEND ZORV_ENCODING_SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/platform/file_win32.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/local_time_win32.cpp)
else()
    list(APPEND ZORV_ENCODING_SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/platform/file_posix.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/local_time_posix.cpp)
endif()
