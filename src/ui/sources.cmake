# Every file that includes Qt Widgets: the main window and its parts, the
# value editor's pages, the transfer, import, find and help windows.
target_sources(sendolin_ui PRIVATE
  src/ui/compare/compare_window.cpp
  src/ui/editor/analog_channel_page.cpp
  src/ui/editor/config_page.cpp
  src/ui/editor/digital_channel_page.cpp
  src/ui/editor/general_page.cpp
  src/ui/editor/satellite_page.cpp
  src/ui/editor/transponder_page.cpp
  src/ui/editor/value_controls.cpp
  src/ui/editor/value_editor.cpp
  src/ui/files/examples_offer.cpp
  src/ui/files/file_drop.cpp
  src/ui/files/load_save_commands.cpp
  src/ui/find/find_window.cpp
  src/ui/help/help_viewer.cpp
  src/ui/import/import_dialog.cpp
  src/ui/import/list_transfer_flows.cpp
  src/ui/lists/analog_editing.cpp
  src/ui/lists/channel_lists.cpp
  src/ui/lists/digital_editing.cpp
  src/ui/lists/list_delegates.cpp
  src/ui/lists/list_jump.cpp
  src/ui/lists/list_widget_state.cpp
  src/ui/lists/panel_text.cpp
  src/ui/lists/record_list.cpp
  src/ui/lists/satellite_views.cpp
  src/ui/lists/transponder_editing.cpp
  src/ui/main/command_line.cpp
  src/ui/main/first_language.cpp
  src/ui/main/main_menu.cpp
  src/ui/main/main_window.cpp
  src/ui/main/model_events.h
  src/ui/main/qt_prompts.cpp
  src/ui/main/recent_files.cpp
  src/ui/main/qt_translation.cpp
  src/ui/main/recovery_autosave.cpp
  src/ui/main/screenshots.cpp
  src/ui/main/window_history.cpp
  src/ui/order/list_order_commands.cpp
  src/ui/transfer/transfer_dialog.cpp
)
# Scripted answers for the widget tests.
add_library(sendolin_test_prompts STATIC src/ui/main/scripted_prompts.cpp)
target_link_libraries(sendolin_test_prompts PUBLIC sendolin_ui)

add_executable(sendolin src/ui/main/main.cpp)
target_link_libraries(sendolin PRIVATE sendolin_ui sendolin_warnings)
set_target_properties(sendolin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# The program looks for its help file in the folder it starts in.
add_custom_command(TARGET sendolin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/run
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/help/vorlak.hlp ${PROJECT_BINARY_DIR}/run/vorlak.hlp)
