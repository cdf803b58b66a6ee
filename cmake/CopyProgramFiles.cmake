# Copies the listed program files (relative to SOURCE) to DEST, keeping their
# folders. Every copy gets a fresh time stamp, so the build sees all of them as
# newer than their sources and does not copy again without need.
foreach(rel IN LISTS FILES)
  get_filename_component(dir "${DEST}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE}/${rel}" "${DEST}/${rel}")
  file(TOUCH_NOCREATE "${DEST}/${rel}")
endforeach()
