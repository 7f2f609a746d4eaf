# The report reader: WordAt, the scan of DGD.txt and the summary of a report, without any window.
add_library(kp_report STATIC
  ${CMAKE_CURRENT_LIST_DIR}/wordat.h ${CMAKE_CURRENT_LIST_DIR}/wordat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.h ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reportcheck.h ${CMAKE_CURRENT_LIST_DIR}/reportcheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/summary.h ${CMAKE_CURRENT_LIST_DIR}/summary.cpp)
target_link_libraries(kp_report PUBLIC kp_text)
