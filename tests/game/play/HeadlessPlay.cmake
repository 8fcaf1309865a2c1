# The program headless from the boot scene: scripted taps play from the menu through a won
# level into the next; a second run on the same stored state starts at the saved level.
# The device is online (its probes pass, against a sandbox of its own, which also answers the
# platform's status that start-up waits for), so no retry panel covers the victory window. Ads
# shown on the way close by themselves at once, so the taps meet the board rather than a card.
# -DREPO= -DGAME= -DSANDBOX= -DCLICKS= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run first second)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy SANDBOX_PORT=0 AD_CARD_SECONDS=0
            "${REPO}/scripts/with-sandbox" "${GAME}" "${SANDBOX}" "${WORK}"
            --headless --verbose --level example_two_moves --script-clicks "${CLICKS}" --frames 800
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
  set(${run} "${out}${err}")
  message("${${run}}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} run exited with ${rc}")
  endif()
endforeach()
if(NOT first MATCHES "CurrentScreen sets MainMenu.*\\[MainController\\] level 1 loaded.*CurrentScreen sets WinScreen.*\\[MainController\\] level 2 loaded")
  message(FATAL_ERROR "the first run did not go from the menu through a won level to the next one")
endif()
if(NOT second MATCHES "CurrentScreen sets MainMenu.*\\[MainController\\] level 2 loaded")
  message(FATAL_ERROR "the second run did not start at the saved level")
endif()
