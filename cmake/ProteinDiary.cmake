# pd_library(NAME SOURCES ... [DEPS ...]): one static library for one source folder.
# Sources include headers by their path below src/, e.g. "platform/engine/game_object.h".
function(pd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pd_test(NAME SOURCES ... [DEPS ...] [LABELS ...]): one GoogleTest program, one CTest entry.
function(pd_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "unit;${ARG_LABELS}" TIMEOUT 300
    ENVIRONMENT "PD_SOURCE_DIR=${PROJECT_SOURCE_DIR};PD_BINARY_DIR=${PROJECT_BINARY_DIR}")
  # One build target per label, so a tree can build just the tests it runs.
  foreach(label IN LISTS ARG_LABELS)
    if(NOT TARGET pd_tests_${label})
      add_custom_target(pd_tests_${label})
    endif()
    add_dependencies(pd_tests_${label} ${name})
  endforeach()
endfunction()
