#pragma once
// One result of a level (a time in seconds or a score): measures a time between two marks,
// keeps the best result under the key `statsVariableName`, and shows the result as a
// four-digit number and as up to three star objects.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class TextLabel;

class statsBehaviour : public Component {
 public:
  std::string statsVariableName;
  float pointsPerStar = 1000.0f;
  Ref<GameObject> star1;
  Ref<GameObject> star2;
  Ref<GameObject> star3;
  Ref<TextLabel> score;
  bool setStarsOnAwake = false;
  bool setScoreOnAwake = false;

  void onEnable() override;

  void setStartingTime();
  void setEndingTime();
  // A shorter positive time than the stored one (or the first one) is stored.
  void calculateAndSaveTime();
  // A higher result than the stored one is stored.
  void saveScore();
  void getScore();
  // One star per `pointsPerStar`, for one to three of them; any other count shows none.
  void activeStars();
  void setScoreText();
  void setResult(float value) { _result = value; }
  // The run is being timed: setStartingTime was called and setEndingTime not since.
  bool timing() const { return _timing; }
  float startingTime() const { return _startingTime; }
  float result() const { return _result; }

 private:
  friend struct ParkingKinds;  // registers the private state for traces
  float _result = 0.0f;
  float _startingTime = 0.0f;
  float _endingTime = 0.0f;
  bool _timing = false;
};
