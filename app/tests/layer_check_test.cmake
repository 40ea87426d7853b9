cmake_minimum_required(VERSION 3.25)
# The build's layer check on a small tree of its own: a source that includes what its layer may
# see passes; one that includes a header of a layer above, or the store's own header from a layer
# not marked STORE, fails naming the file and the header; the same store include passes in a
# STORE layer. Run as a script: -DCHECK=<check_layer_includes.cmake> -DWORK=<scratch folder>.

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/app/records/model.h "#pragma once\n#include <zorv/box.h>\n")
file(WRITE ${WORK}/app/home/page.cpp "#include \"records/model.h\"\n#include <vector>\n")
file(WRITE ${WORK}/app/home/upward.cpp "#include \"wiring/startup.h\"\n")
file(WRITE ${WORK}/app/home/store.cpp "#include <QString>\n  #  include <zorv/zorv.h>\n")
file(WRITE ${WORK}/allowed "records/model.h\n")

# Runs the check on `source` of a layer with or without STORE; sets `result` and `output`.
function(check source store)
    file(WRITE ${WORK}/sources "${source}\n")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DLAYER=zephron_home -DAPP_DIR=${WORK}/app
                -DSOURCES_FILE=${WORK}/sources -DALLOWED_FILE=${WORK}/allowed -DSTORE=${store}
                -P ${CHECK}
        RESULT_VARIABLE code ERROR_VARIABLE text OUTPUT_QUIET)
    set(result ${code} PARENT_SCOPE)
    set(output "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
check(home/page.cpp FALSE)
if(NOT result EQUAL 0)
    string(APPEND failures "an allowed include was refused:\n${output}\n")
endif()
check(home/upward.cpp FALSE)
if(result EQUAL 0 OR NOT output MATCHES "app/home/upward.cpp includes \"wiring/startup.h\"")
    string(APPEND failures "an include of a layer above passed or was not named:\n${output}\n")
endif()
check(home/store.cpp FALSE)
if(result EQUAL 0 OR NOT output MATCHES "app/home/store.cpp includes <zorv/zorv.h>")
    string(APPEND failures "the store's header passed outside a STORE layer:\n${output}\n")
endif()
check(home/store.cpp TRUE)
if(NOT result EQUAL 0)
    string(APPEND failures "the store's header was refused in a STORE layer:\n${output}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
