/*
 * Registers the main menu under its scene name and build index, with a builder that makes its
 * objects in code. The builder sets the sky, then places the camera, the audio group manager and a
 * canvas holding the title.
 */
#include "content/MainMenuScene.h"

#include "audio/AudioGroupManager.h"
#include "platform/AudioSystem.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/RenderSettings.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"

namespace {
void BuildMainMenu() {
  // The sky colours are static settings rather than objects of this scene.
  RenderSettings::skyTopColor = {0.16f, 0.32f, 0.66f, 1};
  RenderSettings::skyHorizonColor = {0.72f, 0.82f, 0.92f, 1};
  RenderSettings::skyGroundColor = {0.40f, 0.44f, 0.48f, 1};

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 1.6f, 0});
  // A negative pitch tilts the view up, here by 12 degrees.
  camera->transform().SetRotation(Quat::Euler(-12, 0, 0));
  camera->AddComponent<Camera>();

  // The menu is also built without an audio system; AuthorFromMixer then receives null.
  AudioSystem* audio = AudioSystem::Current();
  GameObject::Create("AudioGroupManager")
      ->AddComponent<AudioGroupManager>()
      ->AuthorFromMixer(audio ? audio->mixer() : nullptr);

  GameObject* root = GameObject::Create("Main Menu UI");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  // Weighs width and height equally when the screen's shape differs from 1280 by 720.
  canvas->matchWidthOrHeight = 0.5f;
  GameObject* title = GameObject::Create("Title", &root->transform());
  RectTransform::Of(*title).Place({0.5f, 0.62f}, {900, 160});
  auto* text = title->AddComponent<Text>();
  text->text = "Contrail";
  text->fontSize = 110;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 1, 1, 1};
}
}  // namespace

void RegisterMainMenuScene() { SceneManager::Register("MainMenu_VR", 1, BuildMainMenu); }
