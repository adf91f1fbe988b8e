# The libraries of the WebAssembly build, from the prefix tools/web-deps.sh fills, under the
# same target names the desktop build finds on the system.
set(QUIRNEL_WEB_PREFIX "" CACHE PATH "Where tools/web-deps.sh installed the WebAssembly libraries")
if(NOT EXISTS "${QUIRNEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in '${QUIRNEL_WEB_PREFIX}': run tools/web-deps.sh "
                      "and pass its last line as -DQUIRNEL_WEB_PREFIX (make web does both)")
endif()

function(quirnel_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files "${QUIRNEL_WEB_PREFIX}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${QUIRNEL_WEB_PREFIX}/include;${QUIRNEL_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

# Order matters to the static linker: each library before the ones it uses.
quirnel_web_library(PkgConfig::SDL2 SDL2_mixer SDL2_ttf freetype SDL2_image SDL2 png16 z)
quirnel_web_library(SQLite::SQLite3 sqlite3)
quirnel_web_library(EXPAT::EXPAT expat)
quirnel_web_library(PNG::PNG png16 z)
# No threads in the page: the name stays so the engine's link line reads the same.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# Header-only: a copy of the system's headers, so the cross build sees no other host header.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/web-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)
