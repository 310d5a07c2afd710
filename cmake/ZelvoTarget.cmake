# Compile settings shared by every target of the project.
# Tests pass RELAXED: they may build QStrings from plain literals.
function(zelvo_target_defaults target)
  cmake_parse_arguments(ARG "RELAXED" "" "" ${ARGN})
  target_compile_definitions(${target} PRIVATE
    QT_NO_KEYWORDS QT_NO_FOREACH QT_USE_QSTRINGBUILDER ZELVO_VERSION="${PROJECT_VERSION}")
  if(NOT ARG_RELAXED)
    target_compile_definitions(${target} PRIVATE
      QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(ZELVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ZELVO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(ZELVO_FUZZ)
    # Coverage for libFuzzer in every object. Clang 14 cannot place the
    # function-type check in split coroutines, so that one check is off.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  endif()
endfunction()

# The headers that nearly every file of a kind includes: most of a file's
# compile time goes into parsing them (the JSON library, the coroutines, Qt's
# widgets). core is Qt Core and Network, widgets adds the widget kit.
set(ZELVO_PCH_core
  <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QCoro/QCoroTask> <nlohmann/json.hpp>
  <algorithm> <array> <chrono> <functional> <memory> <optional> <vector>)
set(ZELVO_PCH_widgets ${ZELVO_PCH_core}
  <QColor> <QHBoxLayout> <QImage> <QLabel> <QMouseEvent> <QPainter> <QPainterPath>
  <QVBoxLayout> <QWidget>)
set(ZELVO_PCH_test <QSignalSpy> <QTemporaryDir> <QTest>)

# A library's own precompiled header of a kind, or with FROM the one of a
# library with the same flags: a header made with a definition that the user
# lacks is refused (CMake's -Winvalid-pch makes that an error, not a silent
# parse of every header as text).
function(zelvo_precompile_headers target kind)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  if(NOT ZELVO_PCH)
    return()
  endif()
  if(ARG_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${ZELVO_PCH_${kind}})
  endif()
endfunction()

# The kind of precompiled header for tests that link libs: widgets with the
# widget kit, core without, none for the web engine's (other flags).
function(zelvo_test_pch_kind out)
  set(kind core)
  foreach(lib ${ARGN})
    if(lib STREQUAL zelvo_qr_browser_core)
      set(${out} "" PARENT_SCOPE)
      return()
    elseif(lib MATCHES "^zelvo_(widget|dashboard|host)$")
      set(kind widgets)
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# The tests' precompiled header of a kind, made once by an empty library
# with the tests' flags and reused by every test of that kind.
function(zelvo_add_test_pch kind)
  if(NOT ZELVO_PCH)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/zelvo_test_pch_${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the tests' precompiled header.\n")
  add_library(zelvo_test_pch_${kind} STATIC ${source})
  zelvo_target_defaults(zelvo_test_pch_${kind} RELAXED)
  target_link_libraries(zelvo_test_pch_${kind} PRIVATE Qt6::Test ${ARGN})
  target_precompile_headers(zelvo_test_pch_${kind} PRIVATE ${ZELVO_PCH_${kind}} ${ZELVO_PCH_test})
endfunction()

# A target of the tests that links libs takes their precompiled header.
function(zelvo_use_test_pch target)
  zelvo_test_pch_kind(kind ${ARGN})
  if(ZELVO_PCH AND kind)
    target_precompile_headers(${target} REUSE_FROM zelvo_test_pch_${kind})
  endif()
endfunction()

# A QtTest executable registered with CTest, run on the offscreen platform.
function(zelvo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zelvo_target_defaults(${name} RELAXED)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  zelvo_use_test_pch(${name} ${ARG_LIBS})
  # A test includes its own moc file, which leaves this one empty: loading
  # the precompiled header would be all its work.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELVO_VECTORS_DIR=${ZELVO_VECTORS_DIR}"
    TIMEOUT 300)
endfunction()
