// Hostile files, made at test time, through the commands that read them: each is
// answered at once with its message and exit status, and no output file appears. How
// long each takes and how much memory is measured in bench/hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

namespace {

const std::string kBin = VEXILO_BIN_DIR;

class HostileFile : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, IsAnsweredWithItsMessageAndLeavesNoFile) {
  const HostileCase& c = GetParam();
  ScratchDrive drive;
  const std::vector<std::string> args = c.fixture(drive.Base());
  const auto before = ListTree(drive.Base());
  const ProcessResult run = RunProcess(kBin + "/" + c.program, args, HostileCaseEnvironment(drive.Base()));
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out << run.err;
  EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
  EXPECT_EQ(ListTree(drive.Base()), before) << "no file is written";
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFile, testing::ValuesIn(kHostileCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
