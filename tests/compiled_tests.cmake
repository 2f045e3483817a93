# A test file that no program compiles never runs, and nothing else would say so: every
# `*_test.cpp` below a folder of tests must be a source of some executable target of the project
# (a library that compiles one, such as the shared test equipment's, runs none of its tests).
# The files below a folder named `examples` are the input of a check (tests/layering), not tests.

# The absolute paths of the sources of every executable target defined in `directory` and below
# it.
function(zem_sources_of_programs directory out)
  set(found "")
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      list(APPEND found ${source})
    endforeach()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    zem_sources_of_programs(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Fails the configure, naming them, when a `*_test.cpp` below `tests_root` is compiled by no
# program of the project. Call it once every target has its sources: at the end of the project's
# top folder.
function(zem_require_compiled_tests tests_root)
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${tests_root}/*_test.cpp)
  list(FILTER test_files EXCLUDE REGEX "/examples/")
  zem_sources_of_programs(${PROJECT_SOURCE_DIR} compiled)
  set(stray "")
  foreach(file IN LISTS test_files)
    if(NOT file IN_LIST compiled)
      file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
      string(APPEND stray "\n  ${name}")
    endif()
  endforeach()
  if(stray)
    message(FATAL_ERROR "no program compiles these tests, so they would never run:${stray}\n"
      "An area's CMakeLists.txt takes its tests by their names (tests/README.md says how).")
  endif()
endfunction()
