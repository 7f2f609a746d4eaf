# The kpviewer window and program. kp_readout holds what the bench builds in too.
add_library(kp_readout STATIC
  ${CMAKE_CURRENT_LIST_DIR}/readout.h ${CMAKE_CURRENT_LIST_DIR}/readout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readoutchart.h ${CMAKE_CURRENT_LIST_DIR}/readoutchart.cpp)
target_link_libraries(kp_readout PUBLIC kp_chart kp_platform)

add_library(kp_viewer_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/form1.h ${CMAKE_CURRENT_LIST_DIR}/form1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form1chart.cpp ${CMAKE_CURRENT_LIST_DIR}/form1.ui)
target_link_libraries(kp_viewer_window PUBLIC kp_readout kp_report kp_fetch kp_chart kp_platform Qt6::Widgets)

add_executable(kpviewer ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kpviewer PRIVATE kp_viewer_window)
