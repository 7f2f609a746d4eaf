# The report reader: WordAt and the scan of DGD.txt, without any window.
add_library(kp_report STATIC
  ${CMAKE_CURRENT_LIST_DIR}/wordat.h ${CMAKE_CURRENT_LIST_DIR}/wordat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.h ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reportcheck.h ${CMAKE_CURRENT_LIST_DIR}/reportcheck.cpp)
target_link_libraries(kp_report PUBLIC kp_text)
