# Gives the kelto a test runs a configuration folder of its own, CONFIG_HOME, so that its settings
# never come from the user's folder or from other tests. With FRESH_CONFIG the folder is emptied
# first; without it, tests that name one folder share their settings in the order they run.
if(NOT DEFINED CONFIG_HOME)
  message(FATAL_ERROR "kelto e2e: no CONFIG_HOME given")
endif()
if(FRESH_CONFIG)
  file(REMOVE_RECURSE ${CONFIG_HOME})
endif()
file(MAKE_DIRECTORY ${CONFIG_HOME})
set(ENV{XDG_CONFIG_HOME} ${CONFIG_HOME})
