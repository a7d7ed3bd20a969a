# The settings file and the recovery file.
target_sources(sendolin_settings PRIVATE
  src/settings/session_recovery.cpp
  src/settings/settings_file.cpp
)
