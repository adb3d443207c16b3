// Cameras: which one is main, and the conversions between world, viewport and screen points.
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "tests/support/ui_fixture.hpp"

namespace {

Camera& addCamera(UiWorld& w, const std::string& name, const std::string& tag = "Untagged") {
  GameObject& o = w.engine->createObject(name);
  o.setTag(tag);
  return o.addComponent<Camera>();
}

// The tagged camera is created second and still wins, so the tag outranks creation order.
// Switching off the object and switching off the component are tested apart, because either one
// alone takes a camera out of the choice.
TEST(MainCamera, TaggedActiveCameraFirstThenAnyActiveCamera) {
  UiWorld w;
  EXPECT_EQ(Camera::main(*w.engine), nullptr);
  Camera& plain = addCamera(w, "minimap");
  Camera& tagged = addCamera(w, "Main Camera", "MainCamera");
  EXPECT_EQ(Camera::main(*w.engine), &tagged);
  tagged.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(*w.engine), &plain);
  // The object goes active again first, so the next check depends on the disabled component alone.
  tagged.gameObject().setActive(true);
  tagged.setEnabled(false);
  EXPECT_EQ(Camera::main(*w.engine), &plain);
  plain.setEnabled(false);
  EXPECT_EQ(Camera::main(*w.engine), nullptr);
}

TEST(CameraConversion, KnownValues) {
  UiWorld w(1280, 720);
  Camera& cam = addCamera(w, "cam", "MainCamera");
  cam.transform().setPosition({10, 5, -10});
  cam.orthographicSize = 5;
  EXPECT_NEAR(cam.aspect(), 16.0f / 9.0f, 1e-6f);
  // Half the view width is orthographicSize times aspect, about 8.89, so the view spans x from
  // 1.11 to 18.89 and y from 0 to 10.
  const float halfW = 5.0f * 16.0f / 9.0f;
  // Viewport z is the depth from the camera: world z 3 seen from z -10 gives 13.
  const struct {
    Vec3 world, viewport;
  } cases[] = {
      {{10, 5, 0}, {0.5f, 0.5f, 10}},
      {{10 + halfW, 10, 0}, {1, 1, 10}},
      {{10 - halfW, 0, 3}, {0, 0, 13}},
      {{10, 15, -10}, {0.5f, 1.5f, 0}},  // outside the view: beyond 1
  };
  for (const auto& c : cases) {
    const Vec3 v = cam.worldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
    EXPECT_NEAR(v.z, c.viewport.z, 1e-5f);
    const Vec3 p = cam.viewportToWorldPoint(c.viewport);
    EXPECT_NEAR(p.x, c.world.x, 1e-4f);
    EXPECT_NEAR(p.y, c.world.y, 1e-4f);
    EXPECT_NEAR(p.z, c.world.z, 1e-4f);
  }
  const Vec3 s = cam.worldToScreenPoint({10 + halfW, 10, 0});
  EXPECT_NEAR(s.x, 1280.0f, 1e-3f);
  EXPECT_NEAR(s.y, 720.0f, 1e-3f);
  // Screen y 0 is the bottom edge: the camera's y of 5 less the half height of 5 gives 0.
  EXPECT_NEAR(cam.screenToWorldPoint({640, 0, 10}).y, 0.0f, 1e-5f);
  // The view is 10 units high and 720 pixels cover it.
  EXPECT_NEAR(cam.worldPerPixel(), 10.0f / 720.0f, 1e-7f);
}

TEST(CameraConversion, TheViewUsesTheScreenAtCallTime) {
  UiWorld w(1280, 720);
  Camera& cam = addCamera(w, "cam");
  w.resize(720, 1280);  // turned to portrait
  EXPECT_NEAR(cam.aspect(), 720.0f / 1280.0f, 1e-6f);
  EXPECT_NEAR(cam.viewportToWorldPoint({1, 1, 0}).x, 5.0f * 720.0f / 1280.0f, 1e-5f);
  w.resize(0, 0);  // no screen: no division by zero
  EXPECT_EQ(cam.aspect(), 1.0f);
  // The camera still stands at the origin, so the expected zero point is also its own position.
  EXPECT_EQ(cam.screenToWorldPoint({100, 100, 0}), Vec3(0, 0, 0));
}

TEST(CameraConversion, RoundTripsWithRotationAndOffset) {
  UiWorld w(1080, 1920);
  Camera& cam = addCamera(w, "cam");
  cam.orthographicSize = 7.5f;
  cam.transform().setPosition({-3, 40, -10});
  cam.transform().setRotation(30.0f);
  // Several points lie far outside the view, since the conversions must invert each other without
  // clamping.
  for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{-3, 40, 0}, Vec3{97.5f, -61.25f, 4},
                       Vec3{-88, 12.5f, -5}, Vec3{1e-3f, 1e3f, 0.5f}}) {
    const Vec3 back = cam.viewportToWorldPoint(cam.worldToViewportPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
    const Vec3 viaScreen = cam.screenToWorldPoint(cam.worldToScreenPoint(p));
    EXPECT_NEAR(viaScreen.x, p.x, 1e-3f);
    EXPECT_NEAR(viaScreen.y, p.y, 1e-3f);
  }
  // The camera's own up is the top of the view.
  const Vec3 top = cam.viewportToWorldPoint({0.5f, 1.0f, 0});
  // Viewport y 1.0 is half a view above the centre, so the offset along up is one
  // orthographicSize, 7.5.
  const Vec3 up = cam.transform().up();
  EXPECT_NEAR(top.x, -3 + up.x * 7.5f, 1e-4f);
  EXPECT_NEAR(top.y, 40 + up.y * 7.5f, 1e-4f);
}

}  // namespace
