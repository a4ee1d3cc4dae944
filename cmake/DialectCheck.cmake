# cmake -DROOT=<source tree> -P DialectCheck.cmake
# Fails when code above the database layer asks which database it is on: the answers live
# behind db::Dialect (src/platform/db/dialect.h). Only the statement catalogues, which
# register one text per dialect, name a dialect.
execute_process(COMMAND git -C ${ROOT} ls-files -- src/platform/db
                RESULT_VARIABLE listed OUTPUT_QUIET ERROR_QUIET)
if(NOT listed EQUAL 0)
  message("dialect_check skipped: ${ROOT} is not a git checkout")
  return()
endif()
execute_process(
  COMMAND git -C ${ROOT} grep -n -E "Dialect::(SQLite|PostgreSQL|Oracle)|\"Q(SQLITE|PSQL|OCI)\""
          -- src batch host :!src/platform/db :!*Statements_*.cpp
  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
if(found)
  message(FATAL_ERROR "A dialect named above the database layer; ask db::Dialect for what "
                      "is needed instead:\n${found}")
endif()
