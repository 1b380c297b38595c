# cmake -DPROBE=<program> -DKIND=undefined|address -P ExpectSanitizerReport.cmake
# Passes only when the probe prints the sanitizer's report and fails.
cmake_minimum_required(VERSION 3.16)
if(KIND STREQUAL "undefined")
    set(report "runtime error: signed integer overflow")
elseif(KIND STREQUAL "address")
    set(report "ERROR: AddressSanitizer: heap-buffer-overflow")
else()
    message(FATAL_ERROR "ExpectSanitizerReport: KIND must be undefined or address")
endif()
execute_process(COMMAND ${PROBE} ${KIND}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err MATCHES "${report}" AND NOT out MATCHES "${report}")
    message(FATAL_ERROR "No ${KIND} report from ${PROBE} (exit ${rc}):\n${out}${err}")
endif()
if(rc EQUAL 0)
    message(FATAL_ERROR "The ${KIND} report did not fail the run:\n${err}")
endif()
message(STATUS "The ${KIND} report failed the run (exit ${rc})")
