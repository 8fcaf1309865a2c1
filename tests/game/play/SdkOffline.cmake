# The program on a device without internet: the SDK's start-up holds behind its retry panel,
# and the screenshot shows it. The probes run on real time while headless frames run as fast as
# they can, so the run is long enough in frames for a refused connect under any load.
# -DGAME= -DPROFILE= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          "${GAME}" --headless --verbose --frames 20000 --screenshot "${WORK}/offline.png" --data-dir "${WORK}"
          --device-profile "${PROFILE}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "game exited with ${rc}")
endif()
if(NOT "${err}${out}" MATCHES "No internet connection, showing message")
  message(FATAL_ERROR "the retry panel was not opened")
endif()
if("${err}${out}" MATCHES "All services and meta components initialized")
  message(FATAL_ERROR "the start-up went on without internet")
endif()
if(NOT EXISTS "${WORK}/offline.png")
  message(FATAL_ERROR "no screenshot was written")
endif()
