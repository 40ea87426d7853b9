# Boxes: the store's entry object, box classes, file backend with its I/O worker, listenable,
# box names, the box file reader and writer, and snapshots of a folder's boxes.
set(ZORV_BOXES_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/zorv_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/io_worker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/vm/backend_manager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/vm/box_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/vm/box_file_loader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/vm/compaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/vm/side_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backend/vm/storage_backend_vm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/box_base_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/box_impl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/box_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/box_value_type.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/default_compaction_strategy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/foreign_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/box/write_failure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io/box_file_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/io/box_file_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup/folder_lock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup/replacement_journal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup/snapshot_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup/snapshot_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/backup/snapshots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listenable/box_extensions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/util/lower_case.cpp
)
