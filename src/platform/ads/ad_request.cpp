/*
 * Collects keywords into a set, returning the request itself so that calls can chain.
 */
#include "platform/ads/ad_request.h"

#include "platform/log/log.h"

AdRequest& AdRequest::AddKeyword(std::string keyword) {
  if (keyword.empty()) {
    Log::Error("ads: an empty targeting keyword was ignored");
    return *this;
  }
  keywords_.insert(std::move(keyword));
  return *this;
}
