# The main window Form1 is one class whose members are defined in several subsystem folders
# (app, link, testctl, settings, ...): its handlers call one another across them. All of its
# members therefore go into one library, zem_app, built by app/CMakeLists.txt; each subsystem
# folder hands over its files named form1_*.cpp (and any further window-side sources it names)
# with this function, and keeps its pure helpers in a library of its own that zem_app links.
function(zem_add_form1_members folder)
  file(GLOB members CONFIGURE_DEPENDS ${folder}/form1_*.cpp)
  set_property(GLOBAL APPEND PROPERTY ZEM_FORM1_SOURCES ${members} ${ARGN})
endfunction()

# Pure libraries of subsystems that the window's library links.
function(zem_add_form1_dependency target)
  set_property(GLOBAL APPEND PROPERTY ZEM_FORM1_DEPENDENCIES ${target})
endfunction()
