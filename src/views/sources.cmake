# Files of this subsystem: core files go to sendolin_core, window files to sendolin_ui.
target_sources(sendolin_core PRIVATE src/views/view_rules.cpp src/views/list_colours.cpp)
target_sources(sendolin_core PRIVATE src/views/selection_rules.cpp)
if(SENDOLIN_UI)
  target_sources(sendolin_ui PRIVATE
    src/views/record_list.cpp
    src/views/list_delegates.cpp
    src/views/satellite_views.cpp
    src/views/channel_lists.cpp
  )
endif()
