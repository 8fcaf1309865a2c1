# Runs the game in a window on a virtual display and taps a level to a win by script.
# -DXVFB_RUN= -DGAME= -DCLICKS= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy
          "${XVFB_RUN}" -a "${GAME}" --level example_two_moves --script-clicks "${CLICKS}" --frames 600
          --data-dir "${WORK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 220)
set(all "${out}${err}")
message("${all}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "game exited with ${rc}")
endif()
if(NOT all MATCHES "Window: opened [0-9]+x[0-9]+ on x11")
  message(FATAL_ERROR "no window was opened")
endif()
if(NOT all MATCHES "play: level example_two_moves won")
  message(FATAL_ERROR "the scripted taps did not win the level")
endif()
if(NOT EXISTS "${WORK}/prefs.sqlite")
  message(FATAL_ERROR "the preferences were not saved on quit")
endif()
