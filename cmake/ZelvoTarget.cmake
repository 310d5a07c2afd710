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

# A QtTest executable registered with CTest, run on the offscreen platform.
function(zelvo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zelvo_target_defaults(${name} RELAXED)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELVO_VECTORS_DIR=${ZELVO_VECTORS_DIR}"
    TIMEOUT 300)
endfunction()
