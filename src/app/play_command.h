// One command of a play script: its line number, its name and its words. `rest` is the text
// after the first word and one separating space, exactly as typed (the `type` command's text).
#pragma once

#include <string>
#include <vector>

struct PlayCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;  // the words after the name
  std::string rest;               // everything after the name and one space
};
