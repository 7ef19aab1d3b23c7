# Helpers shared by every CMakeLists of the project.

set(ZAB_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(ZAB_WERROR)
  list(APPEND ZAB_WARNINGS -Werror)
endif()

function(zab_warnings target)
  target_compile_options(${target} PRIVATE ${ZAB_WARNINGS})
endfunction()

# Collect the C++ sources of folders (not recursive), leaving out Qt window and
# dialog classes (cwm_*.cpp) and program entry points (main.cpp).
function(zab_collect out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f ${found})
      get_filename_component(n ${f} NAME)
      if(NOT n MATCHES "^cwm_" AND NOT n STREQUAL "main.cpp")
        list(APPEND files ${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zab_library(name DIRS dir... LIBS lib...)
function(zab_library name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  zab_collect(srcs ${A_DIRS})
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  zab_warnings(${name})
endfunction()

# zab_test_dir(dir LIBS lib... [QT]) makes one GoogleTest program of all sources
# of tests/<dir> and registers its tests with CTest.
function(zab_test_dir dir)
  cmake_parse_arguments(A "QT" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(name test_${dir})
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_env.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ZAB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZAB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  zab_warnings(${name})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
