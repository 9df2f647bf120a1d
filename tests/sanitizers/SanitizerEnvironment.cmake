# Read by ctest in a sanitized build (ZORVEL_SANITIZE) before any test is listed or run, so the
# sanitizers' options hold for every test program, for the listing of a program's tests, and for
# a plain `ctest` in the build directory. Options already in the environment come after these,
# so a run may add to them or override one.

# AddressSanitizer halts at its first report by itself; these add checks that are off by
# default: stack memory used after its function returned, globals used before their
# initialisation (in any order), and string functions reading past a terminator.
set(zorvel_asan_options
    detect_leaks=1
    detect_stack_use_after_return=1
    check_initialization_order=1
    strict_init_order=1
    strict_string_checks=1)

# The build already makes every UBSan report fatal; the trace says where it came from.
set(zorvel_ubsan_options
    print_stacktrace=1
    halt_on_error=1)

function(zorvel_set_sanitizer_options variable)
    list(JOIN ARGN ":" options)

    if(NOT "$ENV{${variable}}" STREQUAL "")
        string(APPEND options ":$ENV{${variable}}")
    endif()

    set(ENV{${variable}} "${options}")
endfunction()

zorvel_set_sanitizer_options(ASAN_OPTIONS ${zorvel_asan_options})
zorvel_set_sanitizer_options(UBSAN_OPTIONS ${zorvel_ubsan_options})
