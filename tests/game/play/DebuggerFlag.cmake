# The --debugger flag: a tester build turns the platform debugger on for the run; any other
# build refuses it and does not start.
# -DGAME= -DWORK= -DTESTER=ON|OFF
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy
          "${GAME}" --headless --debugger --frames 5 --data-dir "${WORK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
file(REMOVE_RECURSE "${WORK}")
set(refusal "game: --debugger is available only in a tester build")
string(FIND "${err}" "${refusal}" refused)
if(TESTER)
  if(NOT rc EQUAL 0 OR NOT refused EQUAL -1)
    message(FATAL_ERROR "the tester build did not take --debugger (${rc}):\n${out}${err}")
  endif()
  string(FIND "${err}" "game: the platform debugger is on for this run" on)
  if(on EQUAL -1)
    message(FATAL_ERROR "the tester build did not switch the debugger on:\n${err}")
  endif()
  message("--debugger taken by the tester build")
else()
  if(NOT rc EQUAL 2 OR refused EQUAL -1)
    message(FATAL_ERROR "--debugger was not refused (${rc}):\n${out}${err}")
  endif()
  message("--debugger refused outside a tester build")
endif()
