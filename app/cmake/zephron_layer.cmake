# The application's layers as libraries whose includes the build checks:
#
#   records  <-  uikit  <-  features (home, tags, menu, managespace, quotes, notifications)  <-  wiring
#
# zephron_layer(<target> [STORE] SOURCES <file>... [PUBLIC_HEADERS <header>...] [LINKS <layer>...])
#
# SOURCES are the layer's files, relative to app/. PUBLIC_HEADERS are the headers the layers
# above may include (all of its headers when left out); a feature names only its entry point, so
# no other layer reaches its internals. LINKS are the layers beneath it. STORE marks a layer that
# may include the store's headers (<zorv/...>): the records, the services that keep boxes of their
# own, and the wiring. The screens are not so marked: they reach stored data only through what the
# records offer.
#
# A source may include, with quotes, its own layer's files and the public headers of the layers
# it links, directly or through them; anything else fails the build with the place and the rule
# it breaks. Libraries outside the application are included with angle brackets and linked as
# usual.

set(ZEPHRON_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

function(zephron_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "STORE" "" "SOURCES;PUBLIC_HEADERS;LINKS")
    set(app_dir ${PROJECT_SOURCE_DIR}/app)
    list(TRANSFORM LAYER_SOURCES PREPEND ${app_dir}/ OUTPUT_VARIABLE absolute_sources)
    add_library(${target} STATIC ${absolute_sources})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PUBLIC ${app_dir})
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})

    set(own_headers ${LAYER_SOURCES})
    list(FILTER own_headers INCLUDE REGEX "\\.h$")
    if(NOT DEFINED LAYER_PUBLIC_HEADERS)
        set(LAYER_PUBLIC_HEADERS ${own_headers})
    endif()

    # What this layer may include, and what a layer linking it may: its public headers with
    # everything visible beneath it.
    set(beneath "")
    foreach(link IN LISTS LAYER_LINKS)
        get_target_property(visible ${link} ZEPHRON_VISIBLE_HEADERS)
        if(visible)
            list(APPEND beneath ${visible})
        endif()
    endforeach()
    set(allowed ${own_headers} ${beneath})
    list(REMOVE_DUPLICATES allowed)
    set(exported ${LAYER_PUBLIC_HEADERS} ${beneath})
    list(REMOVE_DUPLICATES exported)
    set_target_properties(${target} PROPERTIES ZEPHRON_VISIBLE_HEADERS "${exported}")

    set(check_dir ${CMAKE_CURRENT_BINARY_DIR}/layer_checks)
    string(REPLACE ";" "\n" sources_text "${LAYER_SOURCES}")
    string(REPLACE ";" "\n" allowed_text "${allowed}")
    file(WRITE ${check_dir}/${target}.sources "${sources_text}\n")
    file(WRITE ${check_dir}/${target}.allowed "${allowed_text}\n")
    set(stamp ${check_dir}/${target}.checked)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DAPP_DIR=${app_dir}
                -DSOURCES_FILE=${check_dir}/${target}.sources
                -DALLOWED_FILE=${check_dir}/${target}.allowed -DSTORE=${LAYER_STORE}
                -P ${ZEPHRON_LAYER_CHECK}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${absolute_sources} ${ZEPHRON_LAYER_CHECK}
                ${check_dir}/${target}.sources ${check_dir}/${target}.allowed
        COMMENT "Checking the includes of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${stamp})
endfunction()
