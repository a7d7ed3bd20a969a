if(SENDOLIN_UI)
  target_sources(sendolin_ui PRIVATE
    src/import/import_dialog.cpp
  )
endif()
