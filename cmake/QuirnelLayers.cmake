# The layers of the game, each a target of its own that sees only what it may use.
#
# Includes name a source folder ("blocks/GorvanScene.h"), so a target that had the source root
# on its include path could include anything. Instead each layer compiles against a view: a
# folder in the build tree holding links to exactly the source folders, or single headers, it
# may use. An include against the grain then finds no file and fails to build.
set(QUIRNEL_VIEWS ${CMAKE_BINARY_DIR}/layers)

# quirnel_view(NAME ENTRY...): the view NAME, an ENTRY being a source folder ("engine") or one
# header ("app/VLInterface.h"). Made afresh at every configure, so an entry taken out is gone.
function(quirnel_view name)
  set(view ${QUIRNEL_VIEWS}/${name})
  # Removes the links, never what they point to.
  file(REMOVE_RECURSE ${view})
  foreach(entry ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${entry})
      message(FATAL_ERROR "view ${name}: no ${entry} in the source tree")
    endif()
    cmake_path(GET entry PARENT_PATH parent)
    file(MAKE_DIRECTORY ${view}/${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${view}/${entry} SYMBOLIC)
  endforeach()
  # Diagnostics and debug information name the headers as the source tree does.
  add_compile_options(-ffile-prefix-map=${view}/=)
endfunction()

# quirnel_layer(TARGET VIEW name SOURCES src... USES target...): an object library of one layer,
# compiled against its view, with the layers it may use as its only dependencies.
function(quirnel_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VIEW" "SOURCES;USES")
  add_library(${target} OBJECT ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${QUIRNEL_VIEWS}/${arg_VIEW})
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE quirnel_warnings)
  set_target_properties(${target} PROPERTIES QUIRNEL_USES "${arg_USES}")
endfunction()

# quirnel_layer_probe(NAME LAYER target SOURCE file): a target built only on demand that
# compiles SOURCE as LAYER's own sources are compiled: its include folders and what it uses.
function(quirnel_layer_probe name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LAYER;SOURCE" "")
  get_target_property(uses ${arg_LAYER} QUIRNEL_USES)
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${arg_SOURCE})
  target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${arg_LAYER},INCLUDE_DIRECTORIES>)
  if(uses)
    target_link_libraries(${name} PRIVATE ${uses})
  endif()
endfunction()
