# cmake -DNINJA_FILE=<build>/build.ninja -P CheckFormHeaders.cmake
# Fails when Ninja is told of a form's header at another place than the one
# uic writes it to (<target>_autogen/include). Ninja then never learns that
# the header was rewritten, and an edited form reaches the program only with
# the second build. A form listed from a folder other than its target's
# leads there.

cmake_minimum_required(VERSION 3.16)

if(NOT NINJA_FILE OR NOT EXISTS "${NINJA_FILE}")
    message(FATAL_ERROR "CheckFormHeaders: no Ninja file at '${NINJA_FILE}'")
endif()

file(STRINGS "${NINJA_FILE}" lines REGEX "ui_[A-Za-z0-9_]+\\.h")
set(headers)
foreach(line IN LISTS lines)
    string(REGEX MATCHALL "[^ :|]*_autogen/[^ :|]*ui_[A-Za-z0-9_]+\\.h" found "${line}")
    foreach(h IN LISTS found)
        string(REPLACE "\${cmake_ninja_workdir}" "" h "${h}")
        list(APPEND headers "${h}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES headers)

set(misplaced)
foreach(h IN LISTS headers)
    if(NOT h MATCHES "_autogen/include/ui_[A-Za-z0-9_]+\\.h$")
        list(APPEND misplaced "${h}")
    endif()
endforeach()

list(LENGTH headers count)
if(count EQUAL 0)
    message(FATAL_ERROR "No form header is named in ${NINJA_FILE}")
endif()
if(misplaced)
    list(JOIN misplaced "\n  " text)
    message(FATAL_ERROR "Form headers Ninja expects where uic does not write them:\n  ${text}")
endif()
message(STATUS "${count} form headers, each where uic writes it")
