# Helpers that give every layer, program, test and benchmark the same settings.

set(QV_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# qv_layer(<name> [SUBDIRS <subfolders>...] [DEPS <layer targets or libraries>...])
# One static library per layer, built from every .cpp in the folder and the named subfolders except Main.cpp.
function(qv_layer name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  file(GLOB qv_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(subdir IN LISTS ARG_SUBDIRS)
    file(GLOB qv_subdir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp)
    list(APPEND qv_sources ${qv_subdir_sources})
  endforeach()
  # A program's entry point lives beside its layer as Main.cpp and is not part of the library.
  list(FILTER qv_sources EXCLUDE REGEX "/Main\\.cpp$")
  if(NOT qv_sources)
    set(qv_sources ${PROJECT_SOURCE_DIR}/cmake/layer_anchor.cpp)
  endif()
  add_library(qv_${name} STATIC ${qv_sources})
  target_include_directories(qv_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(qv_${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(qv_${name} PUBLIC ${ARG_DEPS} quorvane_juce)
endfunction()

# qv_program(<name> SOURCES ... DEPS ...): an executable of the project.
function(qv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quorvane_juce)
endfunction()

# qv_tests(<layer> [EXTRA_LABELS ...] [DIR <subfolder>] DEPS ...)
# One test binary per folder of tests; every test carries the layer's label (and the extra ones).
function(qv_tests layer)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXTRA_LABELS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${layer})
  set(binary test_${layer})
  if(ARG_DIR)
    set(dir ${dir}/${ARG_DIR})
    set(binary test_${layer}_${ARG_DIR})
  endif()
  file(GLOB qv_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT qv_sources)
    return()
  endif()
  add_executable(${binary} ${qv_sources})
  target_compile_options(${binary} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${binary} PRIVATE ${ARG_DEPS} qv_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${binary} PRIVATE QV_BINARY_DIR="${PROJECT_BINARY_DIR}" QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${binary}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${binary}_TESTS
    PROPERTIES TIMEOUT 300)
  # gtest_discover_tests cannot pass a list-valued property through, so the labels are set by an
  # include file that runs after the discovered tests are defined.
  # Tests on the JACK dummy device run one at a time: several jackd servers started at once on one
  # machine interfere with each other's clients.
  set(extra_properties "")
  if("device" IN_LIST ARG_EXTRA_LABELS)
    set(extra_properties " RESOURCE_LOCK jackd")
  endif()
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${binary}_labels.cmake)
  file(WRITE ${labels_file}
    "foreach(t IN LISTS ${binary}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${layer};${ARG_EXTRA_LABELS}\"${extra_properties})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()
