# One precompiled header of the Qt and standard headers most of the application's files include,
# built once and shared by every target that compiles against Qt Widgets: parsing those headers
# is most of what compiling a widget's file costs.
#
# zephron_use_qt_pch(<target>...)

add_library(zephron_qt_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/qt_pch.cpp)
target_link_libraries(zephron_qt_pch PRIVATE Qt6::Widgets)
target_precompile_headers(zephron_qt_pch PRIVATE
    <QAccessible> <QApplication> <QImage> <QKeyEvent> <QLineEdit> <QMouseEvent> <QPainter>
    <QPainterPath> <QPlainTextEdit> <QScrollArea> <QString> <QWidget>
    <algorithm> <chrono> <functional> <memory> <optional> <string> <vector>)

function(zephron_use_qt_pch)
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM zephron_qt_pch)
    endforeach()
endfunction()
