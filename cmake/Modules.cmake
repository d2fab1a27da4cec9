# Helpers that give every module folder the same shape:
#   <folder>/*.cpp          -> one static library
#   <folder>/tests/*.cpp    -> one GoogleTest program, registered with CTest

# sorvane_module(NAME <target> [DEPS <targets...>] [SOURCES <extra files...>])
function(sorvane_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs AND NOT M_SOURCES)
    # A module that has only headers so far.
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS} Threads::Threads)
    return()
  endif()
  add_library(${M_NAME} STATIC ${srcs} ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} Threads::Threads)
endfunction()

# sorvane_tests(NAME <target> DEPS <targets...>)
# Tests run with the working folder set to the build folder of the module.
function(sorvane_tests)
  cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
  if(NOT SORVANE_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  sorvane_test_build(${T_NAME})
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

# Test programs are most of the build. In a Debug build their own code compiles at -O0 (the
# libraries under test keep the build's optimisation and sanitizers), and GoogleTest's
# headers are precompiled once for all of them. With SORVANE_UNITY_TESTS a test program's
# files are compiled in batches of 8 as one unit, which shares the headers' parsing between
# them: test files of one program therefore must not define the same names at file scope.
if(SORVANE_TESTS AND NOT TARGET sorvane_gtest_pch)
  add_library(sorvane_gtest_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/gtest_pch.cpp)
  target_link_libraries(sorvane_gtest_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  # Compiled as the test programs are (position-independent executable code), or the
  # compiler would not take the precompiled header for them.
  set_target_properties(sorvane_gtest_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(sorvane_gtest_pch PRIVATE $<$<CONFIG:Debug>:-O0> -fPIE)
  target_compile_definitions(sorvane_gtest_pch PRIVATE SORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_precompile_headers(sorvane_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endif()

# sorvane_test_build(<target>): the build settings of every GoogleTest program (and of a
# library of test code linked only into them). The compiler takes the shared header only
# for code compiled with the settings it was made with: the same SORVANE_SOURCE_DIR, and
# position-independent executable code, which a library of test code is compiled as too.
function(sorvane_test_build target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  target_compile_definitions(${target} PRIVATE SORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIE)
  endif()
  target_precompile_headers(${target} REUSE_FROM sorvane_gtest_pch)
  if(SORVANE_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # In a unit every test file is an included file, and GCC would warn about each test
    # class that derives from a fixture in an anonymous namespace: harmless, since the
    # unit is the only place that sees them.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
