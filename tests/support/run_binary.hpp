#pragma once
// Runs the game binary as a child process through the shell, as a player or a tool would.
#include <string>

struct BinaryRun {
  int code = -1;    // the exit code; -1 when it did not exit normally
  std::string out;  // its standard output (and whatever the command folds into it)
};

// `arguments` follows the binary's path on the command line, redirections included ("2>&1");
// `prefix` goes before it (an environment assignment).
BinaryRun runBinary(const std::string& arguments, const std::string& prefix = "");
