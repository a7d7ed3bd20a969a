target_sources(sendolin_core PRIVATE
  src/app/app_state.cpp
  src/app/settings_file.cpp
)
if(SENDOLIN_UI)
  target_sources(sendolin_ui PRIVATE
    src/app/qt_prompts.cpp
  )
  # Scripted answers for the widget tests.
  add_library(sendolin_test_prompts STATIC src/app/scripted_prompts.cpp)
  target_link_libraries(sendolin_test_prompts PUBLIC sendolin_ui)
endif()
