# Included by tests/ after include(GoogleTest) when the tests run through an
# emulator (the Windows build's, Wine): a program lists its tests there in a
# few seconds on a busy machine, past gtest_discover_tests' 5-second limit.
function(gtest_discover_tests target)
    _gtest_discover_tests(${ARGV} DISCOVERY_TIMEOUT 60)
endfunction()
