# How the test runs build and run the suite; sourced by test.sh, tests/sanitize/run.sh and
# tests/fuzz/run.sh.

# Line tables are all that failures and sanitizer reports need from the debug information, and
# gold links the many test programs in a fraction of the time: the build is most of a test run.
TEST_BUILD_OPTIONS=(
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold
    -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=gold
)

# The end-to-end suites spend most of their time waiting for X servers and the program under
# test, so twice as many run at once as there are cores.
TEST_JOBS=$(($(nproc) * 2))
