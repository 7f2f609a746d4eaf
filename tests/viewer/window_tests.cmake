if(TARGET kp_viewer_window)
  kp_add_test(viewer_window_tests SOURCES window_test.cpp readoutgap_test.cpp LIBS kp_viewer_window)
endif()
