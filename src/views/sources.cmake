# Files of this subsystem: core files go to sendolin_core, window files to sendolin_ui.
