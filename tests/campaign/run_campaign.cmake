# Plays levels 1 to 100 with vehicle VEHICLE on a fresh profile PROFILE; fails when a level was
# not completed or needed a paid revive (the report, PROFILE/report.json, says which and why).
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
# Every level is finished without a revive: the levels leave a waiting vehicle room everywhere.
file(READ ${PROFILE}/report.json report)
string(JSON count LENGTH "${report}" levels)
set(revived "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON revives GET "${report}" levels ${i} revives)
  if(revives GREATER 0)
    string(JSON level GET "${report}" levels ${i} level)
    list(APPEND revived "level ${level} (${revives})")
  endif()
endforeach()
if(revived)
  list(JOIN revived ", " revived)
  message(FATAL_ERROR "vehicle ${VEHICLE}: revives paid at ${revived}")
endif()
