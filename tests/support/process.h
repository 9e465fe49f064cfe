// Running a program of ours from a test: arguments passed as they are (no shell),
// standard error and output captured, the exit status returned.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exitStatus = -1;   // -1 when the program could not be run or was killed
  std::string out;
  std::string err;
};

// program is a path; extraEnv holds "NAME=value" entries added to the environment, each
// in place of an inherited one of the same name.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});
