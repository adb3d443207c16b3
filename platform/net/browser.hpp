#pragma once
// Opening web addresses in the player's browser. Only http and https addresses are ever opened;
// anything else is refused with a log line. Without an opener (headless runs) nothing starts:
// the address is logged. An open log, when set, gets every opened address as a line.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Engine;

// Hands an address to the desktop (installed by the window front end).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False with the reason when the desktop could not take it.
  virtual bool open(const std::string& url, std::string& error) = 0;
};

// An http:// or https:// address with a host and no spaces or control characters.
bool isWebAddress(std::string_view url);

class Browser {
 public:
  // The engine's browser, created on first use.
  static Browser& of(Engine& engine);

  // True when the address was opened (or, headless, logged as opened).
  bool open(const std::string& url);

  void setOpener(std::unique_ptr<UrlOpener> opener) { opener_ = std::move(opener); }
  void setOpenLog(std::filesystem::path file) { open_log_ = std::move(file); }
  // Every address opened in this run, in order.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::unique_ptr<UrlOpener> opener_;
  std::optional<std::filesystem::path> open_log_;
  std::vector<std::string> opened_;
};
