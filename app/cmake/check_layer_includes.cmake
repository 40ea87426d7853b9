cmake_minimum_required(VERSION 3.25)
# Fails when a source of the layer LAYER includes, with quotes, a header it may not see, or the
# store's own headers (<zorv/...>) unless STORE is true (see zephron_layer.cmake). Run by the build
# as a script: -DLAYER -DAPP_DIR -DSOURCES_FILE -DALLOWED_FILE -DSTORE.

file(STRINGS ${SOURCES_FILE} sources)
file(STRINGS ${ALLOWED_FILE} allowed)
set(problems "")
foreach(source IN LISTS sources)
    file(STRINGS ${APP_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
        if(NOT header IN_LIST allowed)
            string(APPEND problems "  app/${source} includes \"${header}\"\n")
        endif()
    endforeach()
    if(NOT STORE)
        file(STRINGS ${APP_DIR}/${source} store_includes
             REGEX "^[ \t]*#[ \t]*include[ \t]*<zorv/")
        foreach(line IN LISTS store_includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*(<[^>]+>).*$" "\\1" header "${line}")
            string(APPEND problems "  app/${source} includes ${header}, the store's own header\n")
        endforeach()
    endif()
endforeach()
if(problems)
    message(FATAL_ERROR
        "${LAYER} includes what its layer may not see:\n${problems}"
        "Dependencies run one way: records <- uikit <- features <- wiring. A layer includes its "
        "own files and the public headers of the layers beneath it; a feature reaches another "
        "feature only through the routes the wiring hands it (app/wiring/screens.cpp); a screen "
        "reaches the store only through the records (app/records/store_access.h).")
endif()
