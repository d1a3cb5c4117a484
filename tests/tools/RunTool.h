// quadrel-tool's commands run in the test's own process, render included.
#pragma once

#include "tests/support/Fixtures.h"
#include "tools/quadrel-tool/ToolCommands.h"
#include "tools/quadrel-tool/ToolRender.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quadrel::testing {

struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// A test with a fresh folder for its files, named after its suite.
class InFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    }
    std::string dir;
};

inline Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = tool::Run(args, out, err, &tool::Painters());
    return {code, out.str(), err.str()};
}

} // namespace quadrel::testing
