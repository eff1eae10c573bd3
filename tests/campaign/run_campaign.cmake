# Plays levels 1 to 100 with vehicle VEHICLE on a fresh profile PROFILE; fails when a level was
# not completed (the report, PROFILE/report.json, says which and why).
file(REMOVE_RECURSE ${PROFILE})
file(MAKE_DIRECTORY ${PROFILE})
execute_process(
  COMMAND ${PROGRAM} play --levels 1-100 --vehicle ${VEHICLE} --all-vehicles --keep-going --quiet
          --profile ${PROFILE} --report ${PROFILE}/report.json
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vehicle ${VEHICLE}: exit ${result}\n${err}")
endif()
