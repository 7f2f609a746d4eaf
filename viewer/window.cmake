# The kpviewer window and program; the cursor readout it shares with the bench is kp_readout.
add_library(kp_viewer_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/form1.h ${CMAKE_CURRENT_LIST_DIR}/form1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/form1chart.cpp ${CMAKE_CURRENT_LIST_DIR}/form1.ui)
target_link_libraries(kp_viewer_window PUBLIC kp_readout kp_report kp_fetch kp_chart kp_platform Qt6::Widgets)

add_executable(kpviewer ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kpviewer PRIVATE kp_viewer_window)
