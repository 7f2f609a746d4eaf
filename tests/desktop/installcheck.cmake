# Installs the build into a scratch prefix and checks what a desktop reads there. Run with
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -P installcheck.cmake; fails with the reason.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  message(STATUS "${what}: ${output}")
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(metainfo ${prefix}/share/metainfo/io.github.kpviewer.KpViewer.metainfo.xml)
if(NOT EXISTS ${metainfo})
  message(FATAL_ERROR "not installed: ${metainfo}")
endif()
run("appstreamcli validate" appstreamcli validate --no-net ${metainfo})
foreach(program kpviewer cursorbench)
  run("desktop-file-validate ${program}.desktop" desktop-file-validate
      ${prefix}/share/applications/${program}.desktop)
endforeach()

# The entry it launches is the one installed, and its newest release is this version.
file(READ ${metainfo} text)
if(NOT text MATCHES "<launchable type=\"desktop-id\">([^<]+)</launchable>")
  message(FATAL_ERROR "${metainfo} names no launchable menu entry")
endif()
if(NOT EXISTS ${prefix}/share/applications/${CMAKE_MATCH_1})
  message(FATAL_ERROR "the metadata launches ${CMAKE_MATCH_1}, which is not installed")
endif()
if(NOT text MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${metainfo} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the newest release is ${CMAKE_MATCH_1}, the project's version ${VERSION}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
