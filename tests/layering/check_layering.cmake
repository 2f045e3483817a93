# The include rules between the folders:
#   - Qt is included only by the front end (gui/) and its tests (tests/gui/, and tests named
#     *_gui_test.cpp beside the tests of a subsystem) and the benches that time the whole
#     program on the front end (bench/*_gui_bench.cpp);
#   - the bottom layers (vb/, platform/, forms/, eval/, sheets/) include nothing of the folders
#     above them; the main window's files among them (form1_*) belong to the window's library;
#   - app/ is included only by the main window's own files (app/ itself and the files named
#     form1_* in the subsystem folders), the program's entry (gui/main.cpp, gui/program.cpp),
#     the scenario player that runs the main window headless (sim/scenario/), the tests and the
#     front-end benches (bench/*_gui_bench.cpp);
#   - the board library (boardlib/) includes nothing of the program.
# Run as: cmake -DROOT=<source tree> [-DEXPECTED=<file;file...>] -P check_layering.cmake
# Without EXPECTED it fails when any file breaks a rule and names each offending include.
# With EXPECTED (the check's own test, on a tree of examples) it fails unless exactly the
# files listed break a rule.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> [-DEXPECTED=<files>] -P check_layering.cmake")
endif()

set(bottom_layers vb platform forms eval sheets)
set(upper_folders app link testctl settings curves reports sync gui sim boardlib)
set(program_entry gui/main.cpp gui/program.cpp)
set(program_entry_folders sim/scenario)
string(JOIN "|" upper_pattern ${upper_folders})

file(GLOB_RECURSE files RELATIVE ${ROOT} LIST_DIRECTORIES false
     ${ROOT}/*.h ${ROOT}/*.hpp ${ROOT}/*.c ${ROOT}/*.cpp ${ROOT}/*.inc)
# Build trees and the examples of this check's own test are not part of the program.
list(FILTER files EXCLUDE REGEX "^build/|^tests/layering/examples/")
list(SORT files)

set(violations "")
set(offending_files "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  get_filename_component(name "${file}" NAME)
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
    set(reason "")
    get_filename_component(file_folder "${file}" DIRECTORY)
    if(target MATCHES "^Q[A-Za-z0-9_]*(/|$)" AND NOT file MATCHES "^(gui|tests/gui)/"
       AND NOT file MATCHES "^tests/.*_gui_test\\.cpp$" AND NOT file MATCHES "^bench/.*_gui_bench\\.cpp$")
      set(reason "Qt outside the front end")
    elseif(folder IN_LIST bottom_layers AND NOT name MATCHES "^form1_"
           AND target MATCHES "^(${upper_pattern})/")
      set(reason "${folder}/ reaches up")
    elseif(target MATCHES "^app/" AND NOT folder STREQUAL "app" AND NOT folder STREQUAL "tests"
           AND NOT name MATCHES "^form1_" AND NOT file IN_LIST program_entry
           AND NOT file_folder IN_LIST program_entry_folders
           AND NOT file MATCHES "^bench/.*_gui_bench\\.cpp$")
      set(reason "app/ outside the main window's files")
    elseif(folder STREQUAL "boardlib" AND line MATCHES "\"" AND NOT target MATCHES "^boardlib/")
      set(reason "the board library includes the program")
    endif()
    if(reason)
      list(APPEND violations "  ${file}: #include ${target}  (${reason})")
      list(APPEND offending_files ${file})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES offending_files)

if(DEFINED EXPECTED)
  list(SORT EXPECTED)
  if(NOT offending_files STREQUAL EXPECTED)
    string(REPLACE ";" "\n" found "${violations}")
    message(FATAL_ERROR "expected exactly these files to break a rule: ${EXPECTED}\nfound:\n${found}")
  endif()
  list(LENGTH EXPECTED count)
  message(STATUS "all ${count} examples found")
elseif(violations)
  string(REPLACE ";" "\n" found "${violations}")
  message(FATAL_ERROR "includes across the layers:\n${found}")
else()
  list(LENGTH files count)
  message(STATUS "${count} files keep the layering")
endif()
