kp_add_test(viewer_window_tests SOURCES window_test.cpp readout_test.cpp LIBS kp_viewer_window)
