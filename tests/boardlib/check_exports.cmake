# The shared library's dynamic symbol table holds exactly the C functions that its header
# declares: nothing of the C++ inside (no mangled names, no helpers), nothing missing. And the
# code is compiled with hidden visibility, not only linked with a version script: in the
# library's objects every defined symbol of default visibility is one of those functions.
# Run as: cmake -DNM=<nm> -DREADELF=<readelf> -DLIBRARY=<libKelvra.so> -DOBJECTS=<archive>
#         -DHEADER=<kelvra.h> -P check_exports.cmake

file(READ ${HEADER} header)
# (The formatter may put the name on the line after the result type.)
string(REGEX MATCHALL "KELVRA_EXPORT[ \t]+[A-Za-z0-9_]+[ \t\n*]+[A-Za-z_][A-Za-z0-9_]*[ \t]*\\("
       declarations "${header}")
set(declared "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE ".*[ \t\n*]([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\($" "\\1" name "${declaration}")
  list(APPEND declared ${name})
endforeach()
list(SORT declared)
list(LENGTH declared declared_count)
if(declared_count EQUAL 0)
  message(FATAL_ERROR "no exports found in ${HEADER}")
endif()

# The names in the lines that a tool prints about a file: group `group` of `pattern` in each
# line that matches it.
function(names_from variable pattern group)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE failed
                  ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${ARGN} failed: ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${output}")
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      list(APPEND names ${CMAKE_MATCH_${group}})
    endif()
  endforeach()
  set(${variable} "${names}" PARENT_SCOPE)
endfunction()

function(expect_declared what names)
  list(SORT names)
  list(REMOVE_DUPLICATES names)
  if(NOT names STREQUAL declared)
    set(extra ${names})
    list(REMOVE_ITEM extra ${declared})
    set(missing ${declared})
    list(REMOVE_ITEM missing ${names})
    message(FATAL_ERROR "${what} differ from ${HEADER}\n  not declared: ${extra}\n  missing: ${missing}")
  endif()
endfunction()

# "<address> <type> <name>"; the name may carry a version ("name@@VERSION").
names_from(exported "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)" 1 ${NM} -D --defined-only ${LIBRARY})
expect_declared("dynamic symbols of ${LIBRARY}" "${exported}")

# "Num: Value Size Type Bind Vis Ndx Name"; UND entries are references, not definitions.
names_from(visible
  "^ *[0-9]+: [0-9a-fA-F]+ +[0-9]+ [A-Z_]+ +(GLOBAL|WEAK) +DEFAULT +([0-9]+|ABS|COM) +([^ ]+)" 3
  ${READELF} -sW ${OBJECTS})
expect_declared("default-visibility symbols of ${OBJECTS}" "${visible}")
message(STATUS "${declared_count} exports, all declared C functions: ${declared}")
