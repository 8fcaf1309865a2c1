# Runs the game in a window on a virtual display and taps from the menu through a won level by script.
# The device is online (its probes pass, against a sandbox of its own, which also answers the
# platform's status that start-up waits for), so no retry panel covers the victory window. Ads
# shown on the way close by themselves at once, so no card waits for a close tap.
# -DXVFB_RUN= -DREPO= -DGAME= -DSANDBOX= -DCLICKS= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SANDBOX_PORT=0 AD_CARD_SECONDS=0
          "${XVFB_RUN}" -a "${REPO}/scripts/with-sandbox" "${GAME}" "${SANDBOX}" "${WORK}"
          --verbose --level example_two_moves --script-clicks "${CLICKS}" --frames 800
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 220)
set(all "${out}${err}")
message("${all}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "game exited with ${rc}")
endif()
if(NOT all MATCHES "Window: opened [0-9]+x[0-9]+ on x11")
  message(FATAL_ERROR "no window was opened")
endif()
if(NOT all MATCHES "CurrentScreen sets MainMenu.*\\[MainController\\] level 1 loaded.*CurrentScreen sets WinScreen.*\\[MainController\\] level 2 loaded")
  message(FATAL_ERROR "the scripted taps did not go from the menu through a won level to the next one")
endif()
if(NOT EXISTS "${WORK}/prefs.sqlite")
  message(FATAL_ERROR "the preferences were not saved on quit")
endif()
