# One fixed run of a fuzz target for ctest: a fresh copy of the seed corpus (libFuzzer adds
# what it finds to its corpus folder, and the committed seeds must stay as they are), a
# fixed random seed so that every run tries the same inputs, and failure on any finding.
#   cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DWORK=<scratch folder> -DRUNS=<n> -P runfuzzer.cmake

foreach(var FUZZER SEEDS WORK RUNS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "runfuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/artifacts")
file(COPY "${SEEDS}/" DESTINATION "${WORK}/corpus")

execute_process(
    COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -timeout=60 -print_final_stats=1
            "-artifact_prefix=${WORK}/artifacts/" "${WORK}/corpus"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB found "${WORK}/artifacts/*")
    message(FATAL_ERROR "${FUZZER} failed (${result}); inputs kept: ${found}")
endif()
