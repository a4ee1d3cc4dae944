# cmake -DROOT=<source tree> -DCLANG_FORMAT=<program> -P FormatCheck.cmake
# Fails when a tracked C++ file is not in the house format of ROOT/.clang-format or carries a
# "///" summary instead of "//".
execute_process(COMMAND git -C ${ROOT} ls-files -- *.cpp *.h
                OUTPUT_VARIABLE files RESULT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed EQUAL 0)
  message("format_check skipped: ${ROOT} is not a git checkout")
  return()
endif()
string(REPLACE "\n" ";" files "${files}")
if(NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "clang-format is missing; ./build.sh installs it")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror --ferror-limit=1 ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE formatted)
execute_process(COMMAND git -C ${ROOT} grep -n -E "^[[:space:]]*///" -- *.cpp *.h
                OUTPUT_VARIABLE summaries OUTPUT_STRIP_TRAILING_WHITESPACE)
if(summaries)
  message("Summaries written with /// instead of //:\n${summaries}")
endif()
if(NOT formatted EQUAL 0 OR summaries)
  message(FATAL_ERROR "Not in the house format; apply it with: "
                      "git ls-files '*.cpp' '*.h' | xargs clang-format -i")
endif()
