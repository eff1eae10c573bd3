# sw_module(NAME DIR [DEPS ...] [PRIVATE_DEPS ...]): a static library from every .cpp under DIR.
# Each runtime module is such a target with an include root of its own (runtime/CMakeLists.txt),
# so it only sees the headers of the modules it declares; the game is one target.
function(sw_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()  # a module still being written has no target yet
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# sw_test(NAME DIR [LABEL L] LIBS...): one GoogleTest executable per folder of tests, its
# cases labelled L (unit when not given) for `ctest -L`. Every test links the runtime's test
# support; the game's tests name sw_test_support_game among their LIBS.
function(sw_test name dir)
  cmake_parse_arguments(T "" "LABEL" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} sw_test_support sw_test_service_reset GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE STUNTWAY_CONTENT_DIR="${STUNTWAY_CONTENT_DIR}")
  include(GoogleTest)
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${T_LABEL})
endfunction()
