# cmake -DGAME=... -DASSETS=... -DOUT=... -DSOURCE=... -P TakeScreenshots.cmake
# Runs the headless game three times and keeps its frames; the game's log is shown only when
# a run fails.
set(prefs ${OUT}/../screenshot-prefs)
file(MAKE_DIRECTORY ${OUT})
set(common --headless --prefs ${prefs} --date 2025-03-12 --seed 3 --lang en)
# One run a line, its options apart by "|".
set(runs
  "--screenshot|3:${OUT}/home.png"
  "--autoplay|--miss-rate|0|--screenshot|9.5:${OUT}/game.png|--seconds|9.6"
  "--script|${SOURCE}/screenshot-stages.txt|--screenshot|4:${OUT}/stages.png|--seconds|4.1")
foreach(line IN LISTS runs)
  string(REPLACE "|" ";" run "${line}")
  file(REMOVE_RECURSE ${prefs})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env VANTRO_ASSETS=${ASSETS} SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ${GAME} ${common} ${run}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the game could not take its screenshots (${run}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefs})
