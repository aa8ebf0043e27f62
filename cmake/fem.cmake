# fem_library(NAME DEPS ...): a static library from the *.cpp of the current folder
# (header-only when there are none), its folder on the include path.
function(fem_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# fem_test(NAME LIBS ...): one test executable from the test_*.cpp of the current folder.
function(fem_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    FEM_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    FEM_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # Under the sanitizers an allocation too large to satisfy must fail as it does in a
  # normal build (the tests check the programs' messages for it), not abort the test.
  set(environment "")
  if(FEM_SANITIZE)
    set(environment PROPERTIES ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60 ${environment})
endfunction()
