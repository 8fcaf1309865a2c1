# The program headless, without a display: --screenshot writes the frame as a PNG of the screen's size.
# -DGAME= -DWORK=
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          "${GAME}" --headless --level example_two_moves --screenshot "${WORK}/frame.png" --frames 5
          --data-dir "${WORK}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "game exited with ${rc}")
endif()
if(NOT EXISTS "${WORK}/frame.png")
  message(FATAL_ERROR "no screenshot was written")
endif()
# The PNG header's width and height: the screen, 1080x1920.
file(READ "${WORK}/frame.png" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000043800000780")
  message(FATAL_ERROR "the screenshot is not 1080x1920: ${size}")
endif()
execute_process(
  COMMAND "${GAME}" --headless --screenshot "/nonexistent-dir/frame.png" --frames 1 --data-dir "${WORK}"
  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE failed TIMEOUT 60)
if(failed EQUAL 0)
  message(FATAL_ERROR "an unwritable screenshot was reported as written")
endif()
