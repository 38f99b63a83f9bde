# Makes MARVELAN_LINK (relative to the install prefix) a symbolic link to
# MARVELAN_LINK_TARGET (relative to the prefix, or absolute), written as a
# relative path so that the installed tree can be moved or unpacked anywhere.

set(target "${MARVELAN_LINK_TARGET}")
if(NOT IS_ABSOLUTE "${target}")
  set(target "${CMAKE_INSTALL_PREFIX}/${target}")
endif()
set(link "${CMAKE_INSTALL_PREFIX}/${MARVELAN_LINK}")
get_filename_component(link_dir "${link}" DIRECTORY)
file(RELATIVE_PATH relative "${link_dir}" "${target}")

set(staged_link "$ENV{DESTDIR}${link}")
get_filename_component(staged_dir "${staged_link}" DIRECTORY)
file(MAKE_DIRECTORY "${staged_dir}")
message(STATUS "Installing: ${staged_link} -> ${relative}")
file(CREATE_LINK "${relative}" "${staged_link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
