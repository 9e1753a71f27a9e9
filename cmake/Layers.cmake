# The layering as the build resolved it, for scripts/check_layers.py: every
# library, program and test of Quorvik with its sources and the targets it
# links, written to <build>/quorvik_layers.txt when the build is generated.
# Included after every target is defined. The check then holds each source
# (and each header beside it) to the folders of what its target links, so an
# include that crosses the layering fails even though every library exports
# src/ as its include directory.
#
# The file holds one line per fact:
#   target NAME       a target; the lines below it are its own
#   type TYPE         STATIC_LIBRARY, EXECUTABLE, ...
#   source PATH       one of its sources, absolute
#   link NAME         a target or library it links (LINK_LIBRARIES)
#   uses NAME         one its users link with it (INTERFACE_LINK_LIBRARIES)

function(quorvik_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    quorvik_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

quorvik_targets_under(${PROJECT_SOURCE_DIR} quorvik_all_targets)
set(layers "")
foreach(target ${quorvik_all_targets})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "UTILITY")
    continue()
  endif()
  string(APPEND layers "target ${target}\ntype ${type}\n")
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    string(APPEND layers "source ${path}\n")
  endforeach()
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    set(word link)
    if(property STREQUAL "INTERFACE_LINK_LIBRARIES")
      set(word uses)
    endif()
    foreach(link ${links})
      # A private dependency's $<LINK_ONLY:...> lends its users no headers.
      if(NOT link MATCHES "^\\$<")
        string(APPEND layers "${word} ${link}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
# The targets this build does not make but whose includes the check holds all
# the same (the fuzz targets outside the fuzz build): fuzz/CMakeLists.txt
# writes their lines.
get_property(unbuilt GLOBAL PROPERTY QUORVIK_UNBUILT_LAYERS)
string(APPEND layers "${unbuilt}")
file(WRITE ${CMAKE_BINARY_DIR}/quorvik_layers.txt.tmp "${layers}")
file(COPY_FILE ${CMAKE_BINARY_DIR}/quorvik_layers.txt.tmp ${CMAKE_BINARY_DIR}/quorvik_layers.txt
     ONLY_IF_DIFFERENT)

if(QUORVIK_BUILD_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME quorvik_layers_check
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layers.py
                   ${CMAKE_BINARY_DIR}/quorvik_layers.txt)
  # The check itself, on includes it must refuse (a page reaching the channel).
  add_test(NAME quorvik_layers_check_test
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/layers/check_layers_test.py
                   ${CMAKE_BINARY_DIR}/quorvik_layers.txt)
endif()
