/*
 * Collects a shell command's output until end of file, then closes the pipe for its status.
 */
#include "tests/support/run_binary.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

BinaryRun runBinary(const std::string& arguments, const std::string& prefix) {
  BinaryRun run;
  const std::string command = prefix + std::string(PARKING_BINARY) + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe))
    run.out += buffer.data();
  const int status = pclose(pipe);
  // pclose gives an encoded wait status, so the exit code must be unpacked.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
