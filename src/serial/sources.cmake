if(SENDOLIN_UI)
  target_sources(sendolin_ui PRIVATE
    src/serial/transfer_dialog.cpp
  )
endif()
