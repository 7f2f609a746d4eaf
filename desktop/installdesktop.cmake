# Run by `cmake --install`: writes the launcher and the two menu entries for the prefix in force
# (CMAKE_INSTALL_PREFIX is the --prefix given then), under DESTDIR when one is set.
foreach(dir KP_BINDIR KP_LIBEXECDIR KP_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    set(${dir}_FULL "${${dir}}")
  else()
    set(${dir}_FULL "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(root "$ENV{DESTDIR}")

set(KP_PROGRAM "${KP_BINDIR_FULL}/kpviewer")
set(launcher "${KP_LIBEXECDIR_FULL}/kpviewer/kpviewer-menu")
configure_file("${KP_DESKTOP_SOURCE}/kpviewer-menu.in" "${root}${launcher}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
message(STATUS "Installing: ${root}${launcher}")

set(KP_LAUNCHER "${launcher}")
configure_file("${KP_DESKTOP_SOURCE}/kpviewer.desktop.in"
               "${root}${KP_DATADIR_FULL}/applications/kpviewer.desktop" @ONLY)
set(KP_LAUNCHER "${KP_BINDIR_FULL}/cursorbench")
configure_file("${KP_DESKTOP_SOURCE}/cursorbench.desktop.in"
               "${root}${KP_DATADIR_FULL}/applications/cursorbench.desktop" @ONLY)
message(STATUS "Installing: ${root}${KP_DATADIR_FULL}/applications/kpviewer.desktop")
message(STATUS "Installing: ${root}${KP_DATADIR_FULL}/applications/cursorbench.desktop")
