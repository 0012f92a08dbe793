// Replays the fuzz corpus through the script driver: every input, however
// malformed, ends in a normal run or a clear "line N: ..." message.

#include "script_outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Lists the regular files that lie directly in the corpus directory; subdirectories are not
// entered. Both the suite's parameters and the exit-code test draw on this list, so a file dropped
// into the directory joins both without a code change. A missing directory throws from
// directory_iterator.
std::vector<std::filesystem::path> corpusFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SUSLIK_FUZZ_CORPUS))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(FuzzCorpus, EndsInANormalRunOrAMessageNamingTheLine)
{
    // Binary mode keeps the bytes as stored; text mode on Windows would turn CR LF into LF before
    // the script sees it.
    std::ifstream file(GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    for (const fuzzing::RunMode mode : fuzzing::runModes) {
        const fuzzing::ScriptOutcome outcome = fuzzing::runBytes(bytes, mode);
        EXPECT_EQ(fuzzing::problemWith(outcome), "")
            << "run mode " << static_cast<int>(mode) << ", exit code " << outcome.code << ", stderr:\n"
            << outcome.err;
    }
}

TEST(FuzzCorpusItself, HoldsInputsForEveryExitCode)
{
    std::vector<int> codes;
    for (const auto& path : corpusFiles()) {
        std::ifstream file(path, std::ios::binary);
        // Without a mode argument this is the Driver run, so the codes counted below are the
        // driver's.
        codes.push_back(fuzzing::runBytes(std::string{std::istreambuf_iterator<char>(file), {}}).code);
    }
    for (const int code : {0, 1, 2})
        EXPECT_NE(std::count(codes.begin(), codes.end(), code), 0) << "no corpus input ends with " << code;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzCorpus, testing::ValuesIn(corpusFiles()),
                         [](const testing::TestParamInfo<std::filesystem::path>& info) {
                             std::string name;
                             // gtest accepts only letters, digits and underscores here and wants
                             // each name once: "a-b.txt" becomes "a_b_txt", so corpus file names
                             // must differ in more than punctuation. The cast matters because
                             // isalnum is undefined for negative char values.
                             for (const char c : info.param.filename().string())
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
