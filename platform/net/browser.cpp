/*
 * Checks web addresses and passes accepted ones to the installed opener, or just logs them when
 * there is none. Addresses that got through are kept in memory and, if a log file is set, appended
 * to it.
 */
#include "platform/net/browser.hpp"

#include <cctype>
#include <fstream>

#include "platform/core/engine.hpp"
#include "platform/util/log.hpp"

bool isWebAddress(std::string_view url) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    // Only the address is lowered, so prefixes must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  std::size_t rest = 0;
  if (startsWithNoCase("https://"))
    rest = 8;
  else if (startsWithNoCase("http://"))
    rest = 7;
  else
    return false;
  if (rest >= url.size() || url[rest] == '/') return false;  // no host
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

Browser& Browser::of(Engine& engine) {
  if (auto* browser = engine.services().get<Browser>()) return *browser;
  return engine.services().install(std::make_shared<Browser>());
}

bool Browser::open(const std::string& url) {
  if (!isWebAddress(url)) {
    Log::error("Browser: refused to open \"" + url + "\": only http and https addresses open");
    return false;
  }
  if (opener_) {
    std::string error;
    if (!opener_->open(url, error)) {
      Log::error("Browser: cannot open " + url + ": " + error);
      return false;
    }
    Log::info("Browser: opened " + url);
  } else {
    Log::info("Browser: would open " + url + " (no browser in this run)");
  }
  // Reached only if the opener succeeded or none is set, so refused and failed addresses are not
  // recorded.
  opened_.push_back(url);
  if (open_log_) {
    std::ofstream log(*open_log_, std::ios::app);
    log << url << '\n';
    if (!log) Log::error("Browser: cannot append to the open log " + open_log_->string());
  }
  return true;
}
