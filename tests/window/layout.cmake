# Tests of the Search window's layout and looks (included from
# tests/window/CMakeLists.txt). Offscreen; one run at the normal scale and
# one at QT_SCALE_FACTOR=2 for what could be cut off on a HiDPI screen.
if(NOT TARGET marvelan_layout)
  return()
endif()
include(GoogleTest)
set(_layout_tests ${CMAKE_CURRENT_LIST_DIR})

add_executable(layout_test
  ${_layout_tests}/layout_main.cpp
  ${_layout_tests}/layout_geometry_test.cpp
  ${_layout_tests}/layout_look_test.cpp
  ${_layout_tests}/layout_focus_test.cpp
  ${_layout_tests}/layout_text_test.cpp
  ${_layout_tests}/layout_notice_test.cpp)
target_link_libraries(layout_test PRIVATE marvelan_layout Qt6::Test GTest::gtest)
# The notices as the window words them.
if(TARGET marvelan_window)
  target_sources(layout_test PRIVATE ${_layout_tests}/notice_cut_off_test.cpp)
  target_link_libraries(layout_test PRIVATE marvelan_window)
endif()
gtest_discover_tests(layout_test
  DISCOVERY_TIMEOUT 30
  PROPERTIES LABELS window ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 60)

add_test(NAME layout_at_scale_2 COMMAND layout_test --gtest_filter=Geometry.*:Text.*:Notice.*:NoticeCutOff.*)
set_tests_properties(layout_at_scale_2 PROPERTIES
  LABELS window ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" TIMEOUT 60)

# Pictures of the window for a person to look at (layout_window*.png beside
# the program), at both scales; they check little, so they carry the label
# "pictures" apart from the tests that assert.
add_executable(layout_pictures
  ${_layout_tests}/layout_main.cpp
  ${_layout_tests}/layout_screenshot_test.cpp)
target_link_libraries(layout_pictures PRIVATE marvelan_layout Qt6::Test GTest::gtest)
gtest_discover_tests(layout_pictures
  DISCOVERY_TIMEOUT 30
  PROPERTIES LABELS pictures ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 60)
add_test(NAME layout_pictures_at_scale_2 COMMAND layout_pictures)
set_tests_properties(layout_pictures_at_scale_2 PROPERTIES
  LABELS pictures ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" TIMEOUT 60)
unset(_layout_tests)

# The hints for the window manager, on a private X server (the server helper
# comes with the keyboard tests; built where they are).
if(X11_FOUND AND X11_Xtst_FOUND AND NOT WIN32 AND TARGET marvelan_keyboard)
  add_executable(layout_x11_test ${CMAKE_CURRENT_LIST_DIR}/layout_x11_test.cpp)
  target_link_libraries(layout_x11_test PRIVATE
    marvelan_layout marvelan_keyboard_test_support Qt6::Test X11::X11)
  gtest_discover_tests(layout_x11_test
    DISCOVERY_TIMEOUT 30 PROPERTIES LABELS window TIMEOUT 60)
endif()
