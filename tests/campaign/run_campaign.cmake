# Plays levels 1 to 100 with vehicle VEHICLE on a fresh profile PROFILE; fails when a level was
# not completed or needed a paid revive (the report, PROFILE/report.json, says which and why), or
# when the coin ledger does not account for the balance, a level was paid or doubled other than
# once, or a rule of the ledger broke.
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
# The coins: each level paid once and doubled at most once (levels 5 and 12 offer no doubling),
# no broken rule, and a ledger that replays to the balance.
set(miscounted "")
foreach(i RANGE ${last})
  string(JSON level GET "${report}" levels ${i} level)
  string(JSON paid ERROR_VARIABLE none GET "${report}" levels ${i} coinsByCause level entries)
  string(JSON doubled ERROR_VARIABLE none GET "${report}" levels ${i} coinsByCause double entries)
  if(NOT paid EQUAL 1 OR (doubled AND NOT doubled EQUAL 1))
    list(APPEND miscounted "level ${level} (paid ${paid}, doubled ${doubled})")
  endif()
endforeach()
if(miscounted)
  list(JOIN miscounted ", " miscounted)
  message(FATAL_ERROR "vehicle ${VEHICLE}: coins miscounted at ${miscounted}")
endif()
string(JSON broken GET "${report}" coins rulesBroken)
if(NOT broken EQUAL 0)
  message(FATAL_ERROR "vehicle ${VEHICLE}: ${broken} rule(s) of the coin ledger broke (see ${PROFILE}/debug.log)")
endif()
execute_process(COMMAND ${PROGRAM} coins --check --profile ${PROFILE} RESULT_VARIABLE checked OUTPUT_VARIABLE checkOut)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "vehicle ${VEHICLE}: the coin ledger does not account for the balance\n${checkOut}")
endif()
