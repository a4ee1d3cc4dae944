# Adds every listed folder that has a CMakeLists.txt, so a layer joins the build by
# gaining one. The folders themselves are configure dependencies: a CMakeLists.txt added
# later changes their time stamp and the next build configures again.
function(ven118_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(EXISTS ${path}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
    while(NOT EXISTS ${path})
      get_filename_component(path ${path} DIRECTORY)
    endwhile()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  endforeach()
endfunction()

# ven118_add_test(NAME SOURCES file... LIBS target...)
# One GoogleTest executable, registered with ctest on the offscreen platform.
function(ven118_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  target_compile_definitions(${name} PRIVATE VEN118_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             VEN118_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1"
    TIMEOUT 600)
endfunction()
