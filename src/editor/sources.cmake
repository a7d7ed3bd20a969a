# Files of this subsystem: core files go to sendolin_core, window files to sendolin_ui.
if(SENDOLIN_UI)
  target_sources(sendolin_ui PRIVATE
    src/editor/value_editor.cpp
  )
endif()
