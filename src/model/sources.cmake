# The model on the image: Model and AppState, view and selection rules, panel texts, history, find.
target_sources(sendolin_model PRIVATE
  src/model/app_state.cpp
  src/model/channel_find.cpp
  src/model/edit_history.cpp
  src/model/image_diff.cpp
  src/model/list_colours.cpp
  src/model/lists.cpp
  src/model/panel_texts.cpp
  src/model/selection_rules.cpp
  src/model/step_names.cpp
  src/model/view_rules.cpp
)
