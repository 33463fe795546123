// One ad request: the set of targeting keywords sent with a load. Adding a keyword twice
// keeps one copy; an empty keyword carries no targeting and is refused with an error line.
#pragma once

#include <set>
#include <string>

class AdRequest {
 public:
  AdRequest& AddKeyword(std::string keyword);

  const std::set<std::string>& Keywords() const { return keywords_; }

 private:
  std::set<std::string> keywords_;
};
