# The editing session, list operations, value rules and edit scripts.
target_sources(sendolin_editing PRIVATE
  src/editing/edit_script.cpp
  src/editing/edit_session.cpp
  src/editing/list_operations.cpp
  src/editing/list_order.cpp
  src/editing/value_edits.cpp
  src/editing/values/analog_channel_values.cpp
  src/editing/values/config_values.cpp
  src/editing/values/digital_channel_values.cpp
  src/editing/values/general_values.cpp
  src/editing/values/input_rules.cpp
  src/editing/values/satellite_values.cpp
  src/editing/values/transponder_values.cpp
)
