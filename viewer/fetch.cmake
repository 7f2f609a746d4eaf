# The report download (FetchFile) and the build settings it connects with.

# The FTP settings become constants in a generated header: nothing is read at run time.
if(NOT KPVIEWER_FTP_PORT MATCHES "^[0-9]+$" OR KPVIEWER_FTP_PORT LESS 1 OR KPVIEWER_FTP_PORT GREATER 65535)
  message(FATAL_ERROR "KPVIEWER_FTP_PORT must be a TCP port (1 to 65535), not \"${KPVIEWER_FTP_PORT}\"")
endif()
foreach(setting KPVIEWER_FTP_HOST KPVIEWER_FTP_PASSWORD)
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

add_library(kp_fetch STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/fetchfile.h
  ${CMAKE_CURRENT_SOURCE_DIR}/fetchfile.cpp
  ${KP_FETCH_GENERATED}/viewer/ftpsettings.h)
target_include_directories(kp_fetch PUBLIC ${KP_FETCH_GENERATED})
target_link_libraries(kp_fetch PUBLIC kp_ftp)
