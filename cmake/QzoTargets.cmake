# Helpers shared by every subsystem library and test executable.
#
# qzo_add_library(<name> [DEPS <targets>...])
#   A static library qzo_<name> from every .cpp/.h/.qrc below src/<name>.
#   Headers are included as "<name>/Header.h" (src/ is the include root).
#
# qzo_add_test(<name> [GUI] [WEBENGINE] [DEPS <targets>...])
#   A test executable qzo_<name>_tests from every .cpp/.h/.qrc below tests/<name>.
#   Pure tests are discovered per case; a WEBENGINE executable is one CTest test,
#   so the browser engine starts once per executable.

# Headers that the glob picks up after a rebase or pull must reach moc, but Ninja only reruns a
# target's moc step for headers it has seen before. Every configure (which the glob triggers when
# files come or go) therefore drops the step's time stamp; moc's own cache keeps the rerun cheap.
function(qzo_rerun_moc_on_header_changes target)
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

function(qzo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(compiled_sources ${sources})
  list(FILTER compiled_sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT compiled_sources)
    return()  # nothing built here yet
  endif()
  add_library(qzo_${name} STATIC ${sources})
  qzo_rerun_moc_on_header_changes(qzo_${name})
  target_include_directories(qzo_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(qzo_${name} PRIVATE -Wall -Wextra)
  target_compile_definitions(qzo_${name} PUBLIC QT_NO_KEYWORDS)
  if(ARG_DEPS)
    target_link_libraries(qzo_${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

function(qzo_add_test name)
  cmake_parse_arguments(ARG "GUI;WEBENGINE" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    return()  # no tests here yet
  endif()
  set(target qzo_${name}_tests)
  # QZO_TEST_SOURCE_DIR is compiled in as the fallback, so the variable is there however the
  # executable is started (CTest's per-case properties cannot carry more than one variable).
  set(source_dir_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_source_dir.cpp)
  file(CONFIGURE OUTPUT ${source_dir_file} CONTENT [=[
#include <QByteArray>
namespace {
const bool kSourceDirSet = [] {
    if (!qEnvironmentVariableIsSet("QZO_TEST_SOURCE_DIR"))
        qputenv("QZO_TEST_SOURCE_DIR", QByteArray("@CMAKE_CURRENT_SOURCE_DIR@"));
    return true;
}();
}
]=] @ONLY)
  add_executable(${target} ${sources} ${source_dir_file})
  qzo_rerun_moc_on_header_changes(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_GUI OR ARG_WEBENGINE)
    target_link_libraries(${target} PRIVATE qzo_test_main_gui)
  else()
    target_link_libraries(${target} PRIVATE qzo_test_main_core)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest Qt6::Test)
  set(env "QT_QPA_PLATFORM=offscreen" "QZO_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_WEBENGINE)
    list(APPEND env "QTWEBENGINE_DISABLE_SANDBOX=1"
      "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-first-run --disable-background-networking --disable-component-update")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900 LABELS webengine)
  else()
    # The sanitizer run of CI builds only what its tests without the web engine need.
    if(NOT TARGET qzo_tests_without_webengine)
      add_custom_target(qzo_tests_without_webengine)
    endif()
    add_dependencies(qzo_tests_without_webengine ${target})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
  endif()
endfunction()
