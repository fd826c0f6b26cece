# Makes the build's assets folder: the game's own assets (settings, shipped data, resources),
# the fonts it ships, copied from the system's font packages, and "index.txt", the list of every
# file in it. The game finds its files through that list, as an app package cannot be listed.
#
#   cmake -DSOURCE=<assets> -DDESTINATION=<build assets> -DFONTS=<font files> -P assemble_assets.cmake

cmake_minimum_required(VERSION 3.25)

set(own settings.json)
file(GLOB_RECURSE found RELATIVE ${SOURCE} ${SOURCE}/shipped/* ${SOURCE}/resources/*)
list(APPEND own ${found})

set(wanted)
foreach(name IN LISTS own)
  cmake_path(GET name PARENT_PATH folder)
  file(MAKE_DIRECTORY ${DESTINATION}/${folder})
  file(COPY_FILE ${SOURCE}/${name} ${DESTINATION}/${name} ONLY_IF_DIFFERENT)
  list(APPEND wanted ${name})
endforeach()
foreach(font IN LISTS FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "The font ${font} is missing: scripts/setup.sh installs its package")
  endif()
  cmake_path(GET font FILENAME name)
  file(MAKE_DIRECTORY ${DESTINATION}/fonts)
  file(COPY_FILE ${font} ${DESTINATION}/fonts/${name} ONLY_IF_DIFFERENT)
  list(APPEND wanted fonts/${name})
endforeach()

# A file taken out of the sources must not live on in the build, nor in its index.
file(GLOB_RECURSE present RELATIVE ${DESTINATION} ${DESTINATION}/*)
foreach(name IN LISTS present)
  if(NOT name IN_LIST wanted AND NOT name STREQUAL "index.txt")
    file(REMOVE ${DESTINATION}/${name})
  endif()
endforeach()

list(SORT wanted)
list(JOIN wanted "\n" lines)
file(WRITE ${DESTINATION}/index.txt.new "${lines}\n")
file(COPY_FILE ${DESTINATION}/index.txt.new ${DESTINATION}/index.txt ONLY_IF_DIFFERENT)
file(REMOVE ${DESTINATION}/index.txt.new)
