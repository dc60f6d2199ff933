# Fails, listing the files, when a C++ source differs from what clang-format makes of it.
file(GLOB_RECURSE sources ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/game/*.h
     ${ROOT}/game/*.cpp ${ROOT}/app/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.cpp
     ${ROOT}/fuzz/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    string(REGEX MATCHALL "[^\n]*: error:" lines "${output}")
    list(REMOVE_DUPLICATES lines)
    list(JOIN lines "\n  " text)
    message(FATAL_ERROR "Not formatted (run clang-format -i on them):\n  ${text}")
endif()
message(STATUS "Formatting clean")
