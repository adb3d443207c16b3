#pragma once
// Puts an advertisement over the game: a full-screen panel with the creative, a close control
// for the player and a close by itself after a few seconds. Headless runs show nothing and only
// log the show. The ad services call present(); nothing else of the game does.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_creative.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class Engine;
class GameObject;
class TextLabel;

// The panel's own behaviour: counts down on unscaled time (a paused game does not hold an ad
// up) and closes.
class AdOverlay : public Component {
 public:
  float closeAfter = 5.0f;  // seconds
  std::shared_ptr<const AdCreative> creative;
  Ref<TextLabel> timerLabel;

  void close();
  float shownFor() const { return shown_for_; }
  void update() override;

 private:
  float shown_for_ = 0.0f;
};

class AdPresenter {
 public:
  static constexpr float kDefaultCloseAfter = 5.0f;
  // Above every canvas a scene may set up.
  static constexpr int kSortingOrder = 32000;

  explicit AdPresenter(Engine& engine) : engine_(engine) {}
  // The engine's presenter, created on first use.
  static AdPresenter& of(Engine& engine);

  // Shows the creative at once and returns; an ad still on screen is closed first.
  // `placement` names where it comes from in the log ("interstitial UNIT", "video").
  void present(std::shared_ptr<const AdCreative> creative, std::string_view placement);
  bool showing() const;
  // The creative on screen, or null.
  const AdCreative* onScreen() const;
  // The open panel, or null (headless runs never have one).
  GameObject* overlay() const;
  // As the close control does.
  void close();
  // Every show, headless ones included.
  int shownCount() const { return shown_; }

  // Used when a creative does not give its own length.
  float closeAfter = kDefaultCloseAfter;

 private:
  GameObject& buildOverlay(const AdCreative& creative);

  Engine& engine_;
  Ref<AdOverlay> overlay_;
  int shown_ = 0;
};
