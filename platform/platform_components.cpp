/*
 * Fills a registry with the platform's component kinds, binding each name used in scene data to a
 * member of the C++ class. Cameras, renderers and audio sources are listed here, while the UI and
 * physics kinds come from their own functions. It also hands the registry the installers for the
 * UI and audio systems, to be run on engines rather than at once.
 */
#include "platform/platform_components.hpp"

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/physics_components.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/canvas_layout.hpp"
#include "platform/ui/ui_components.hpp"

void registerPlatformComponents(ComponentRegistry& registry) {
  registry.kind<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);

  registry.kind<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("sortingOrder", &SpriteRenderer::sortingOrder)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("size", &SpriteRenderer::size);

  // The range for setPositionCount has no lower end because the method turns a negative count into
  // 0. Its upper end is the same constant the method clamps to, so the two limits stay equal.
  registry.kind<LineRenderer>("LineRenderer")
      .field("points", &LineRenderer::points)
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color)
      .field("endAlpha", &LineRenderer::endAlpha)
      .field("loop", &LineRenderer::loop)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("sortingOrder", &LineRenderer::sortingOrder)
      .operation("setPositionCount", &LineRenderer::setPositionCount)
      .argRange("setPositionCount",
                {-std::numeric_limits<double>::infinity(), LineRenderer::kMaxPositionCount});

  // Playback state is exposed through getters and changed through the operations, so scene data
  // cannot set isPlaying or time as fields.
  registry.kind<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .property("time", [](const AudioSource& s) { return s.time(); })
      .operation("play", &AudioSource::play)
      .operation("pause", &AudioSource::pause)
      .operation("unPause", &AudioSource::unPause)
      .operation("stop", &AudioSource::stop);

  registerUiComponents(registry);
  // Adds kinds only; the physics world is installed by the runtime, not from here.
  registerPhysicsComponents(registry);

  // After the scene manager, in the order they take part in the frame.
  registry.equipEnginesWith(installUiSystems);
  registry.equipEnginesWith(installAudioSystem);
}
