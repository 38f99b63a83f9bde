# The Search window's controls, their places, captions, colours and font
# (library marvelan_layout). Included from window/CMakeLists.txt; the
# window's behaviour links it.
set(_layout_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(marvelan_layout STATIC
  ${_layout_dir}/appearance.cpp
  ${_layout_dir}/caption_label.cpp
  ${_layout_dir}/captioned_frame.cpp
  ${_layout_dir}/centre_on_screen.cpp
  ${_layout_dir}/elided_selection.cpp
  ${_layout_dir}/layout_table.cpp
  ${_layout_dir}/left_to_right_text.cpp
  ${_layout_dir}/match_stepper.cpp
  ${_layout_dir}/notice.cpp
  ${_layout_dir}/qt_translation.cpp
  ${_layout_dir}/search_layout.cpp
  ${_layout_dir}/skip_taskbar.cpp
  # headers with Q_OBJECT, for moc
  ${_layout_dir}/caption_label.h
  ${_layout_dir}/captioned_frame.h
  ${_layout_dir}/match_stepper.h
  ${_layout_dir}/notice.h)
target_link_libraries(marvelan_layout PUBLIC Qt6::Widgets marvelan_defaults)
set_target_properties(marvelan_layout PROPERTIES AUTOMOC ON)

if(TARGET marvelan_assets)
  target_link_libraries(marvelan_layout PUBLIC marvelan_assets)
  target_compile_definitions(marvelan_layout PRIVATE MARVELAN_LAYOUT_HAS_ASSETS)
endif()

# The skip-taskbar hint is written with Xlib on the xcb platform.
if(X11_FOUND AND NOT WIN32)
  target_link_libraries(marvelan_layout PRIVATE marvelan_x11 X11::X11)
  target_compile_definitions(marvelan_layout PRIVATE MARVELAN_LAYOUT_X11)
endif()
unset(_layout_dir)
