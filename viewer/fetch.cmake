# The report download (FetchFile, then HTTPS), the worker that runs it, its notice, and the build
# settings it connects with.

# The FTP and HTTPS settings become constants in a generated header: nothing is read at run time.
if(NOT KPVIEWER_FTP_PORT MATCHES "^[0-9]+$" OR KPVIEWER_FTP_PORT LESS 1 OR KPVIEWER_FTP_PORT GREATER 65535)
  message(FATAL_ERROR "KPVIEWER_FTP_PORT must be a TCP port (1 to 65535), not \"${KPVIEWER_FTP_PORT}\"")
endif()
set(KPVIEWER_HTTPS_URL "https://services.swpc.noaa.gov/text/daily-geomagnetic-indices.txt" CACHE STRING
  "HTTPS address the viewer fetches the report from when the FTP download fails; empty turns this off")
if(NOT KPVIEWER_HTTPS_URL STREQUAL "" AND NOT KPVIEWER_HTTPS_URL MATCHES "^https://")
  message(FATAL_ERROR "KPVIEWER_HTTPS_URL must be an https:// address or empty, not \"${KPVIEWER_HTTPS_URL}\"")
endif()
foreach(setting KPVIEWER_FTP_HOST KPVIEWER_FTP_PASSWORD KPVIEWER_HTTPS_URL)
  string(REPLACE "\\" "\\\\" escaped "${${setting}}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  set(${setting}_LITERAL "\"${escaped}\"")
endforeach()
set(KP_FETCH_GENERATED ${PROJECT_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${KP_FETCH_GENERATED}/viewer/ftpsettings.h @ONLY CONTENT [=[
// The FTP server the viewer downloads its report from: build settings (the CMake cache variables
// KPVIEWER_FTP_HOST, KPVIEWER_FTP_PORT, KPVIEWER_FTP_PASSWORD). Generated; do not edit.
#pragma once

#include <QtGlobal>

namespace kp {

inline constexpr char kFtpHost[] = @KPVIEWER_FTP_HOST_LITERAL@;
inline constexpr quint16 kFtpPort = @KPVIEWER_FTP_PORT@;
// The anonymous login's password. Never logged or shown.
inline constexpr char kFtpPassword[] = @KPVIEWER_FTP_PASSWORD_LITERAL@;

} // namespace kp
]=])
file(CONFIGURE OUTPUT ${KP_FETCH_GENERATED}/viewer/httpssettings.h @ONLY CONTENT [=[
// Where the viewer fetches the report over HTTPS when the FTP download fails: a build setting (the
// CMake cache variable KPVIEWER_HTTPS_URL; empty turns the HTTPS download off). Generated; do not edit.
#pragma once

namespace kp {

inline constexpr char kHttpsUrl[] = @KPVIEWER_HTTPS_URL_LITERAL@;

} // namespace kp
]=])

add_library(kp_fetch STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/fetchfile.h
  ${CMAKE_CURRENT_SOURCE_DIR}/fetchfile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/httpsfetch.h
  ${CMAKE_CURRENT_SOURCE_DIR}/httpsfetch.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reportdownload.h
  ${CMAKE_CURRENT_SOURCE_DIR}/reportdownload.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/download.h
  ${CMAKE_CURRENT_SOURCE_DIR}/download.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/downloadnotice.h
  ${CMAKE_CURRENT_SOURCE_DIR}/downloadnotice.cpp
  ${KP_FETCH_GENERATED}/viewer/ftpsettings.h
  ${KP_FETCH_GENERATED}/viewer/httpssettings.h)
target_include_directories(kp_fetch PUBLIC ${KP_FETCH_GENERATED})
target_link_libraries(kp_fetch PUBLIC kp_ftp kp_report Qt6::Network)
