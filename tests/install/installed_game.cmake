# The game installed into a fresh prefix runs from there: it finds its shipped files (fonts
# included) under share/bloc, draws its text and installs its levels.
#
#   cmake -DBUILD=<build tree> -DPREFIX=<scratch folder> -DGAME=<name of the game> -P installed_game.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(font Comfortaa-Regular.ttf DejaVuSans.ttf MaterialIcons-Regular.ttf)
  if(NOT EXISTS ${PREFIX}/share/bloc/fonts/${font})
    message(FATAL_ERROR "The installed game has no ${font}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/bloc/index.txt index)
if(NOT "fonts/Comfortaa-Regular.ttf" IN_LIST index OR NOT "shipped/Json Files/0/49.json" IN_LIST index)
  message(FATAL_ERROR "The installed index misses files: ${index}")
endif()

# Run from elsewhere, so nothing is found by accident beside the working folder.
set(ENV{SDL_AUDIODRIVER} dummy)
unset(ENV{BLOC_ASSETS_DIR})
execute_process(COMMAND ${PREFIX}/bin/${GAME} --headless --frames 10 --data-dir ${PREFIX}/data
                WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "The installed game failed (${ran}):\n${out}")
endif()
foreach(complaint "[error] Shipped files" "shipped files cannot be read" "No font could be read"
                  "None of the game's fonts" "not one of the shipped files")
  string(FIND "${out}" "${complaint}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "The installed game logged \"${complaint}\":\n${out}")
  endif()
endforeach()
if(NOT EXISTS "${PREFIX}/data/Json Files/0/49.json")
  message(FATAL_ERROR "The installed game did not install its levels:\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
