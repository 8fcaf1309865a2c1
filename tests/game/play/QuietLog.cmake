# Once the boot scene's build settings have woken, the program writes warnings and errors only;
# --verbose keeps the info lines. The offline device holds the start-up at the SDK's first gate.
# -DGAME= -DPROFILE= -DWORK=
foreach(run quiet verbose)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  set(flags)
  if(run STREQUAL "verbose")
    set(flags --verbose)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy
            "${GAME}" --headless ${flags} --frames 300 --data-dir "${WORK}" --device-profile "${PROFILE}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  set(${run} "${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${rc}):\n${out}${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
# Both written after the boot scene woke: the quality script's first frame and the SDK's gate.
foreach(line "SystemInfo.deviceModel = " "No internet connection, showing message")
  string(FIND "${quiet}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the quiet run wrote the info line '${line}':\n${quiet}")
  endif()
  string(FIND "${verbose}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the verbose run did not write '${line}':\n${verbose}")
  endif()
endforeach()
message("quiet after the boot, info lines with --verbose")
